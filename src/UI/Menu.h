#pragma once

#include "Platform/Event.h"
#include "UI/Widgets/IHidableWindow.h"
#include "UI/Widgets/Widget.h"

#include <array>
#include <string>

namespace Hearthly::Platform
{
class Tweener;
}

namespace Hearthly::Merge
{
class ISoundManager;
}

namespace Hearthly::Merge::Ui
{

class Button;

// The settings menu under the settings button: music and sound switches, the home button and the
// language button,
// which slide down out of the settings button when shown and back into it when hidden.
class Menu final : public Widget, public IHidableWindow
{
  public:
    static constexpr const char* ToggleName = "hud.settings";
    static constexpr const char* MusicName = "menu.music";
    static constexpr const char* SoundName = "menu.sound";
    static constexpr const char* HomeName = "menu.home";
    static constexpr const char* LanguageName = "menu.language";
    // Where the buttons rest when shown (reference units below the settings button): 120, 240,
    // 360 and 480 in the layout's scale, which leaves a gap between fingertip-sized buttons.
    static constexpr std::array<float, 4> ShownHeights = {120 * 0.6f, 240 * 0.6f, 360 * 0.6f, 480 * 0.6f};
    static constexpr float SlideMs = 500;

    // sound may be null: the switches then show as off and do nothing.
    Menu(Platform::Tweener& tweener, ISoundManager* sound);
    ~Menu() override;

    // Draws the switches as the sound manager has them and follows its changes.
    void Start();

    bool IsOpen() const override { return _isOpen; }
    void Show() override;
    void Hide() override;
    void Toggle();
    Platform::Event<>& Opened() override { return _opened; }
    Platform::Event<>& Closed() override { return _closed; }

    // The home button: the application should quit.
    Platform::Event<> QuitRequested;
    // The language button: the player wants to choose the language.
    Platform::Event<> LanguageRequested;
    // What the language button shows: the chosen language's code ("DE").
    void SetLanguageGlyph(std::string glyph);

    bool IsMusicShownEnabled() const { return _musicShownEnabled; }
    bool IsSoundShownEnabled() const { return _soundShownEnabled; }

  private:
    void RefreshSwitches();
    void Slide(bool open);

    Platform::Tweener& _tweener;
    ISoundManager* _sound;
    Button* _toggle;
    std::array<Button*, 4> _buttons{};
    bool _isOpen = false;
    bool _musicShownEnabled = false;
    bool _soundShownEnabled = false;
    Platform::Event<> _opened;
    Platform::Event<> _closed;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
