#pragma once

#include "Platform/Event.h"
#include "UI/Widgets/IHidableWindow.h"
#include "UI/Widgets/Widget.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
class ILocalisation;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class ISoundManager;
}

namespace Hearthly::Merge::Ui
{

class Button;
class Label;

// The settings menu under the settings button: a column of labelled entries (music and sound
// switches, the home button, and whatever AddEntry appends) that slide down out of the settings
// button when shown and back into it when hidden.
class Menu final : public Widget, public IHidableWindow
{
  public:
    static constexpr const char* ToggleName = "hud.settings";
    static constexpr const char* MusicName = "menu.music";
    static constexpr const char* SoundName = "menu.sound";
    static constexpr const char* HomeName = "menu.home";
    // Where the three buttons rest when shown (reference units below the settings button).
    // 120, 240 and 360 in the layout's scale, which leaves a gap between fingertip-sized buttons.
    static constexpr std::array<float, 3> ShownHeights = {120 * 0.6f, 240 * 0.6f, 360 * 0.6f};
    static constexpr float SlideMs = 500;
    // Where entry i rests when shown: ShownHeights for the first three, the same step after.
    static float EntryHeight(size_t index) { return ShownHeights[0] * static_cast<float>(index + 1); }

    struct Entry
    {
        // The button's stable name ("menu.music").
        std::string Name;
        std::string Glyph;
        // The label's term key.
        std::string LabelKey;
        std::function<void()> Clicked;
    };

    // sound may be null: the switches then show as off and do nothing; texts may be null: no labels.
    Menu(Platform::Tweener& tweener, ISoundManager* sound, const Platform::ILocalisation* texts = nullptr);
    ~Menu() override;

    // Draws the switches as the sound manager has them and follows its changes.
    void Start();

    bool IsOpen() const override { return _isOpen; }
    void Show() override;
    void Hide() override;
    void Toggle();
    Platform::Event<>& Opened() override { return _opened; }
    Platform::Event<>& Closed() override { return _closed; }

    // One more entry at the bottom of the column.
    Button& AddEntry(Entry entry);
    size_t EntryCount() const { return _buttons.size(); }
    // The entries' labels from the top.
    std::vector<std::string> EntryLabels() const;

    // The home button: the player wants to leave (the interface asks first).
    Platform::Event<> HomePressed;

    bool IsMusicShownEnabled() const { return _musicShownEnabled; }
    bool IsSoundShownEnabled() const { return _soundShownEnabled; }

  private:
    void RefreshSwitches();
    void Slide(bool open);

    Platform::Tweener& _tweener;
    ISoundManager* _sound;
    const Platform::ILocalisation* _texts;
    Button* _toggle = nullptr;
    std::vector<Button*> _buttons;
    std::vector<Label*> _labels;
    bool _isOpen = false;
    bool _musicShownEnabled = false;
    bool _soundShownEnabled = false;
    Platform::Event<> _opened;
    Platform::Event<> _closed;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
