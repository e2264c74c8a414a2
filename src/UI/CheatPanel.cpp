/*
 * Lays out a column of debug buttons on the left edge, each adding a fixed step to one of the
 * player's values through IPlayerInfo. The constructor builds it all from a local table and leaves
 * it hidden; HandleKey then flips Visible.
 */
#include "UI/CheatPanel.h"

#include "PlayerInfo/IPlayerInfo.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"

#include <functional>
#include <string>

namespace Hearthly::Merge::Ui
{

CheatPanel::CheatPanel(IPlayerInfo& playerInfo) : Panel(PanelName, {40, 30, 24, 220}), _playerInfo(playerInfo)
{
    Place(Anchor::Left, {10, -40}, {140, 300});
    BlocksPointer = true;
    Visible = false;
    CornerRadius = 14;

    auto& title = Add<Label>("cheat.title", "DEBUG");
    title.Place(Anchor::Top, {0, 6}, {120, 24});
    title.FontSize = UiStyle::SmallSize;
    title.Bold = true;
    title.Colour = UiStyle::Light;

    struct Entry
    {
        const char* Name;
        std::string_view Icon;
        std::string Text;
        std::function<void()> Action;
    };
    // Captions and actions share the step constants, so they cannot drift apart. The float energy
    // step is cast to int, as to_string would print +10.000000.
    const Entry entries[] = {
        {"cheat.coins", UiStyle::CoinsIcon, "+" + std::to_string(CoinsStep),
         [this] { _playerInfo.AddCoins(CoinsStep); }},
        {"cheat.gems", UiStyle::GemsIcon, "+" + std::to_string(GemsStep),
         [this] { _playerInfo.AddGems(GemsStep); }},
        {"cheat.energy", UiStyle::EnergyIcon, "+" + std::to_string(static_cast<int>(EnergyStep)),
         [this] { _playerInfo.AddEnergy(EnergyStep); }},
        {"cheat.xp", UiStyle::XpIcon, "+" + std::to_string(XpStep), [this] { _playerInfo.AddXP(XpStep); }},
    };
    // Rows start at 36, 100, 164 and 228: 56 high plus a gap of 8. The last ends at 284, within
    // the panel's 300.
    float y = 36;
    for (const Entry& entry : entries)
    {
        auto& button = Add<Button>(entry.Name, entry.Text);
        button.Place(Anchor::Top, {0, y}, {120, 56});
        button.Icon = std::string(entry.Icon);
        button.Normal = UiStyle::Blue;
        button.PressedColour = UiStyle::BluePressed;
        button.FontSize = 20;
        _subscriptions += button.Clicked.Subscribe(entry.Action);
        y += 64;
    }
}

bool CheatPanel::HandleKey(const Platform::KeyEvent& event)
{
    // Repeats are refused, or holding the keys would make the panel flicker.
    if (!event.Down || event.Repeat || event.KeyCode != Platform::Key::P ||
        (event.Modifiers & Platform::LeftShiftHeld) == 0)
    {
        return false;
    }
    Toggle();
    return true;
}

} // namespace Hearthly::Merge::Ui
