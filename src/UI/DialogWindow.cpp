/*
 * Plays the active dialog phrase by phrase on a card that slides up from below. UpdateDialog pulls
 * the dialog and phrase from the tasks system, fills the card and calls Show; SkipPhrase marks the
 * phrase completed and calls it again, and SkipButtonClicked ends the dialog. _isHidden changes at
 * once, while Visible stays on until the slide out completes. _isFinishing holds UpdateDialog back
 * while a dialog is being ended, since that can raise Done. Start must run before a dialog can
 * appear.
 */
#include "UI/DialogWindow.h"

#include "GameController/ISpritesConfig.h"
#include "Platform/ILocalisation.h"
#include "Platform/Tween/Tweener.h"
#include "Config/DialogPhrase.h"
#include "TaskModel/DialogModel.h"
#include "TasksSystem/ITasksSystem.h"
#include "UI/CharacterNames.h"
#include "UI/UiController.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"

namespace Hearthly::Merge::Ui
{

namespace
{
constexpr float CardHeight = 300;
constexpr float PortraitSide = 190;
constexpr float CardMargin = 12;
constexpr float CardBottom = 24;
} // namespace

DialogWindow::DialogWindow(Platform::Tweener& tweener, UiController& uiController, ITasksSystem& tasksSystem,
                           const Platform::ILocalisation& localisation, const ISpritesConfig& sprites)
    : Widget(WindowName), _tweener(tweener), _uiController(uiController), _tasksSystem(tasksSystem),
      _localisation(localisation), _sprites(sprites)
{
    Stretch();
    Visible = false;

    // The whole screen takes the tap that moves the dialog on; the board sees nothing meanwhile.
    _next = &Add<Button>(NextName);
    _next->Stretch();
    // Both states share one colour, so a tap does not flash the whole screen.
    _next->Normal = {0, 0, 0, 60};
    _next->PressedColour = {0, 0, 0, 60};
    _next->CornerRadius = 0;
    _subscriptions += _next->Clicked.Subscribe([this] { SkipPhrase(); });

    _card = &Add<Panel>("dialog.card", UiStyle::Cream);
    _card->SetAnchors({0, 1}, {1, 1});
    // Both anchors lie on the bottom edge: the top offset is -300 - 24 = -324 and the bottom one
    // -24, which leaves a card 300 high, 24 above the edge.
    _card->SetOffsets({CardMargin, -CardHeight - CardBottom}, {-CardMargin, -CardBottom});
    _card->CornerRadius = 28;
    _card->Border = UiStyle::PanelBorder;
    _card->BorderThickness = 4;
    // Taps on the card move the dialog on as well.
    _card->BlocksPointer = false;
    // Show slides from here, so the card has to start at the hidden offset; 700 is more than the
    // 324 it rises above the edge.
    _card->Translation.y = HiddenY;

    _portrait = &_card->Add<Image>("dialog.portrait");
    _nameplate = &_card->Add<Panel>("dialog.nameplate", UiStyle::Orange);
    _nameplate->CornerRadius = 20;
    _nameplate->BlocksPointer = false;
    _speaker = &_nameplate->Add<Label>("dialog.speaker");
    _speaker->Stretch();
    _speaker->FontSize = UiStyle::CaptionSize;
    _speaker->Bold = true;
    _speaker->Colour = UiStyle::Light;

    _line1 = &_card->Add<Label>("dialog.line1");
    _line1->FontSize = 23;
    _line1->Bold = true;
    _line1->Colour = UiStyle::Ink;
    _line1->Wrap = true;
    _line1->Align = Platform::TextAlign::Left;
    _line1->VAlign = Platform::VerticalAlign::Top;
    _line2 = &_card->Add<Label>("dialog.line2");
    _line2->FontSize = UiStyle::BodySize;
    _line2->Colour = UiStyle::SoftInk;
    _line2->Wrap = true;
    _line2->Align = Platform::TextAlign::Left;
    _line2->VAlign = Platform::VerticalAlign::Top;

    auto& hint = _card->Add<Label>("dialog.hint", std::string(UiStyle::ArrowDownGlyph));
    hint.Place(Anchor::BottomRight, {-24, -14}, {30, 24});
    hint.FontSize = 20;
    hint.Colour = UiStyle::Orange;

    _skip = &Add<Button>(SkipName, localisation.GetTranslation("UI/Skip"));
    _skip->Place(Anchor::TopRight, {-16, 100}, {130, 60});
    _skip->Normal = UiStyle::Blue;
    _skip->PressedColour = UiStyle::BluePressed;
    _skip->CornerRadius = 30;
    _skip->FontSize = 22;
    _subscriptions += _skip->Clicked.Subscribe([this] { SkipButtonClicked(); });
}

DialogWindow::~DialogWindow()
{
    // The slide's completion callback holds this window's address, so it must not outlive the
    // window.
    _tweener.KillTarget(this);
}

void DialogWindow::Start()
{
    _subscriptions += _tasksSystem.Done().Subscribe([this](BaseTaskModel*) { UpdateDialog(); });
    _subscriptions += _tasksSystem.Initialized().Subscribe(
        [this]
        {
            // A killed slide may not run its completion callback, so _isSliding is reset by hand.
            _tweener.KillTarget(this);
            _isSliding = false;
            UpdateDialog();
        });
    Visible = false;
    UpdateDialog();
}

void DialogWindow::UpdateDialog()
{
    // Finishing a dialog raises Done before the window has gone: the next one waits for that.
    if (_isFinishing)
    {
        return;
    }
    DialogModel* dialog = _tasksSystem.GetActiveDialog();
    if (dialog == nullptr)
    {
        return;
    }
    const Config::DialogPhrase* phrase = dialog->GetNextPhrase();
    // With no phrase left the card keeps its last text; SkipPhrase passes through this return
    // before it ends the dialog.
    if (phrase == nullptr)
    {
        return;
    }
    _activeDialog = dialog;
    _phraseIndex = dialog->GetPhraseIndex(*phrase);
    _speakerOnRight = phrase->Position == Config::CharacterPositions::Right;
    _speakerId = CharacterNames::Name(phrase->CharacterId);
    // A character without a translation is shown by its plain name.
    const std::string* name = _localisation.TryGetTranslation("UI/Character" + _speakerId);
    _speaker->Text = name != nullptr ? *name : _speakerId;
    _line1->Text = _localisation.GetTranslation("Dialogs/" + phrase->Line1Key);
    _line2->Text = _localisation.GetTranslation("Dialogs/" + phrase->Line2Key);
    _portrait->Sprite = _sprites.GetCharacterSprite(CharacterNames::ItemOf(phrase->CharacterId));

    // The speaker's side: portrait and nameplate there, the lines beside them.
    const float portraitX = _speakerOnRight ? -16.0f : 16.0f;
    const Anchor portraitAnchor = _speakerOnRight ? Anchor::TopRight : Anchor::TopLeft;
    _portrait->Place(portraitAnchor, {portraitX, -80}, {PortraitSide, PortraitSide});
    _nameplate->Place(portraitAnchor, {portraitX, 118}, {PortraitSide, 44});
    // With the portrait on the left the text starts at 190 + 36 = 226 and keeps 24 on the right;
    // on the other side the two swap.
    const float textLeft = _speakerOnRight ? 24.0f : PortraitSide + 36.0f;
    const float textRight = _speakerOnRight ? PortraitSide + 36.0f : 24.0f;
    _line1->Stretch(textLeft, 26, textRight, 150);
    _line2->Stretch(textLeft, 150, textRight, 40);

    _uiController.HideAllWindowsExcept(this);
    Show();
}

void DialogWindow::Forget()
{
    // Cleared before Hide, which would otherwise mark the dialog executed.
    _activeDialog = nullptr;
    _phraseIndex = -1;
    Hide();
}

void DialogWindow::Show()
{
    // Each further phrase comes through here too; an open window neither slides nor raises Opened
    // again.
    if (!_isHidden)
    {
        return;
    }
    _uiController.HideHud();
    _isHidden = false;
    Visible = true;
    Slide(true);
    _opened.Raise();
}

void DialogWindow::Hide()
{
    _uiController.ShowHud();
    if (_activeDialog != nullptr && !_activeDialog->IsExecuted())
    {
        // Another window pushed the dialog away: it counts as heard.
        const bool wasFinishing = _isFinishing;
        // SetExecuted can raise Done, and UpdateDialog must not open the next dialog from inside
        // Hide. The earlier value is put back, so a caller that is itself finishing keeps its
        // guard.
        _isFinishing = true;
        _activeDialog->SetExecuted();
        _isFinishing = wasFinishing;
    }
    if (_isHidden)
    {
        // A slide still under way clears Visible when it completes; only a resting card is
        // switched off here.
        if (!_isSliding)
        {
            Visible = false;
        }
        return;
    }
    _isHidden = true;
    Slide(false);
    _closed.Raise();
}

void DialogWindow::SkipPhrase()
{
    if (_isHidden || _activeDialog == nullptr)
    {
        return;
    }
    // With two phrases, the first tap completes index 0 and UpdateDialog shows index 1; the second
    // completes index 1, finds nothing left and goes on to SkipButtonClicked.
    if (const Config::DialogPhrase* phrase = _activeDialog->GetNextPhrase(); phrase != nullptr)
    {
        const int index = _activeDialog->GetPhraseIndex(*phrase);
        auto& completed = _activeDialog->CompletedPhrases();
        if (index >= 0 && static_cast<size_t>(index) < completed.size())
        {
            completed[static_cast<size_t>(index)] = true;
        }
        UpdateDialog();
        if (_activeDialog->GetNextPhrase() != nullptr)
        {
            return;
        }
    }
    SkipButtonClicked();
}

void DialogWindow::SkipButtonClicked()
{
    if (_isHidden || _activeDialog == nullptr)
    {
        return;
    }
    // Set before SetExecuted and held until Hide returns, so Done cannot replace _activeDialog
    // halfway. Hide then finds the dialog executed and does not mark it twice.
    _isFinishing = true;
    if (!_activeDialog->IsExecuted())
    {
        _activeDialog->SetExecuted();
    }
    _tasksSystem.SetChanged();
    Hide();
    _isFinishing = false;
    _activeDialog = nullptr;
    _phraseIndex = -1;
    // A dialog that follows at once (finishing this one opened it) starts when this one has gone.
    UpdateDialog();
}

void DialogWindow::Slide(bool open)
{
    // One slide at a time: a reversal starts from wherever the card is now, since only the end
    // value is given.
    _tweener.KillTarget(this);
    _isSliding = true;
    auto tween = _tweener.To(_card->Translation, Platform::Vector2{0, open ? 0.0f : HiddenY}, SlideMs)
                     .SetEase(open ? Platform::Ease::OutQuad : Platform::Ease::InQuad)
                     .SetTarget(this);
    tween.OnComplete(
        [this, open]
        {
            _isSliding = false;
            if (!open)
            {
                Visible = false;
            }
        });
}

bool DialogWindow::HitTest(Platform::Vector2 point) const
{
    return !_isHidden && Widget::HitTest(point);
}

const std::string& DialogWindow::SpeakerName() const
{
    return _speaker->Text;
}

const std::string& DialogWindow::SpeakerText() const
{
    return _speakerId;
}

const std::string& DialogWindow::Line1Text() const
{
    return _line1->Text;
}

const std::string& DialogWindow::Line2Text() const
{
    return _line2->Text;
}

} // namespace Hearthly::Merge::Ui
