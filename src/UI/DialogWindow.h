#pragma once

#include "Platform/Event.h"
#include "UI/Widgets/IHidableWindow.h"
#include "UI/Widgets/Widget.h"

#include <string>

namespace Hearthly::Platform
{
class ILocalisation;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class DialogModel;
class ISpritesConfig;
class ITasksSystem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;
class Panel;
class UiController;

// Plays the open dialog of the tasks system one phrase at a time: the speaker's portrait on the
// phrase's side, the speaker's name and two lines. A tap anywhere shows the next phrase; after the
// last one, or on the skip button, the dialog is finished and the window slides away. The HUD is
// hidden while the window is up.
class DialogWindow final : public Widget, public IHidableWindow
{
  public:
    static constexpr const char* WindowName = "dialog";
    static constexpr const char* NextName = "dialog.next";
    static constexpr const char* SkipName = "dialog.skip";
    static constexpr float SlideMs = 1000;
    // How far below its place the card rests while hidden (reference units).
    static constexpr float HiddenY = 700;

    DialogWindow(Platform::Tweener& tweener, UiController& uiController, ITasksSystem& tasksSystem,
                 const Platform::ILocalisation& localisation, const ISpritesConfig& sprites);
    ~DialogWindow() override;

    // Listens to the tasks system and shows the dialog that is open now, if any.
    void Start();

    bool IsOpen() const override { return !_isHidden; }
    void Show() override;
    void Hide() override;
    Platform::Event<>& Opened() override { return _opened; }
    Platform::Event<>& Closed() override { return _closed; }

    // The player tapped the dialog: the next phrase, or the end of the dialog after the last one.
    void SkipPhrase();
    // The skip button: the whole dialog is over.
    void SkipButtonClicked();
    // The tasks system lets its models go: the window forgets its dialog and goes away.
    void Forget();

    // --- what it shows ---
    // The dialog being played, or nullptr.
    const DialogModel* ActiveDialog() const { return _activeDialog; }
    // The index of the phrase on screen, or -1.
    int PhraseIndex() const { return _phraseIndex; }
    // The speaking character as the story names it ("Sheriff").
    const std::string& SpeakerText() const;
    // The speaker as the nameplate shows it, in the player's language ("Sheriff Bill").
    const std::string& SpeakerName() const;
    const std::string& Line1Text() const;
    const std::string& Line2Text() const;
    // True when the speaker stands on the right.
    bool IsSpeakerOnRight() const { return _speakerOnRight; }

    bool HitTest(Platform::Vector2 point) const override;

  private:
    void UpdateDialog();
    void Slide(bool open);

    Platform::Tweener& _tweener;
    UiController& _uiController;
    ITasksSystem& _tasksSystem;
    const Platform::ILocalisation& _localisation;
    const ISpritesConfig& _sprites;
    Button* _next = nullptr;
    Panel* _card = nullptr;
    Image* _portrait = nullptr;
    Panel* _nameplate = nullptr;
    Label* _speaker = nullptr;
    // The speaking character's name ("Sheriff").
    std::string _speakerId;
    Label* _line1 = nullptr;
    Label* _line2 = nullptr;
    Button* _skip = nullptr;
    DialogModel* _activeDialog = nullptr;
    int _phraseIndex = -1;
    bool _speakerOnRight = false;
    bool _isHidden = true;
    bool _isSliding = false;
    bool _isFinishing = false;
    Platform::Event<> _opened;
    Platform::Event<> _closed;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
