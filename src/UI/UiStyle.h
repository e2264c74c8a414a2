#pragma once

#include "Platform/IRenderer.h"

#include <string_view>

namespace Hearthly::Merge::Ui
{

// The look of the interface in one place: a warm farm palette, DejaVu text sizes and the
// sprite names of the shared icons. Distances are reference units of the 540 x 960 canvas; the
// panels' slide distances were authored for a canvas twice that size, hence LayoutScale.
struct UiStyle
{
    static constexpr float LayoutScale = 0.5f;

    // Surfaces.
    static constexpr Platform::Color Cream = {255, 248, 235, 255};
    static constexpr Platform::Color CreamShade = {246, 232, 210, 255};
    static constexpr Platform::Color PillBack = {92, 64, 44, 200};
    static constexpr Platform::Color PillBorder = {255, 236, 200, 120};
    static constexpr Platform::Color PanelBorder = {214, 172, 120, 255};
    static constexpr Platform::Color Backdrop = {20, 12, 6, 140};
    static constexpr Platform::Color IconDisc = {255, 236, 204, 255};
    // The soft strip behind the HUD's top row.
    static constexpr Platform::Color TopBar = {255, 244, 226, 200};
    static constexpr Platform::Color TopBarBorder = {214, 172, 120, 150};

    // Text.
    static constexpr Platform::Color Ink = {74, 50, 34, 255};
    static constexpr Platform::Color SoftInk = {120, 92, 70, 255};
    static constexpr Platform::Color Light = {255, 252, 245, 255};

    // Buttons.
    static constexpr Platform::Color Green = {106, 178, 72, 255};
    static constexpr Platform::Color GreenPressed = {80, 146, 52, 255};
    static constexpr Platform::Color Orange = {236, 146, 58, 255};
    static constexpr Platform::Color OrangePressed = {200, 112, 34, 255};
    static constexpr Platform::Color Blue = {78, 150, 214, 255};
    static constexpr Platform::Color BluePressed = {52, 118, 180, 255};
    static constexpr Platform::Color Round = {255, 244, 224, 235};
    static constexpr Platform::Color RoundPressed = {236, 214, 180, 255};
    static constexpr Platform::Color Plus = {120, 196, 80, 255};

    // Fill counters.
    static constexpr Platform::Color CounterRed = {222, 62, 52, 255};
    static constexpr Platform::Color CounterGreen = {70, 170, 60, 255};
    static constexpr Platform::Color XpBar = {255, 196, 60, 255};

    // Font sizes.
    static constexpr float CaptionSize = 26;
    static constexpr float BodySize = 19;
    static constexpr float ButtonSize = 24;
    static constexpr float CounterSize = 22;
    static constexpr float SmallSize = 15;

    // Sprites of content/sprites.json.
    static constexpr std::string_view CoinsIcon = "IconCoins";
    static constexpr std::string_view GemsIcon = "IconGems";
    static constexpr std::string_view EnergyIcon = "IconEnergy";
    static constexpr std::string_view XpIcon = "IconXp";
    static constexpr std::string_view StorageIcon = "IconStorage";
    static constexpr std::string_view PotIcon = "Pot";
    static constexpr std::string_view TasksIcon = "IconBoard";

    // Symbols of the text font, for controls that have no picture of their own.
    static constexpr std::string_view GearGlyph = "\u2699";
    static constexpr std::string_view MusicGlyph = "\u266B";
    static constexpr std::string_view SoundGlyph = "\u266A";
    static constexpr std::string_view HomeGlyph = "\u2302";
    static constexpr std::string_view CloseGlyph = "\u2715";
    static constexpr std::string_view InfoGlyph = "i";
    static constexpr std::string_view PlusGlyph = "+";
    static constexpr std::string_view ArrowDownGlyph = "\u25BC";
};

} // namespace Hearthly::Merge::Ui
