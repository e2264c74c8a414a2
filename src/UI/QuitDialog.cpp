/*
 * Builds the question shown before quitting and wires its two buttons in the constructor. Staying
 * only hides the window; quitting hides it and then raises Confirmed, so the actual exit is left
 * to whoever subscribes to that event. Both handlers capture this, which is why their
 * subscriptions are kept in a member of the dialog.
 */
#include "UI/QuitDialog.h"

#include "Platform/ILocalisation.h"
#include "UI/UiStyle.h"
#include "UI/WindowCard.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

QuitDialog::QuitDialog(Platform::Tweener& tweener, const Platform::ILocalisation& texts)
    : Window(WindowName, tweener, {440, 280})
{
    HideOnBackdropTap = true;
    auto& content = Content();
    WindowCard::Dress(content);
    WindowCard::AddCaption(content, "quit.caption", texts.GetTranslation("UI/Quit_Caption"), {20, 14}, {-20, 60});
    auto& text = content.Add<Label>("quit.text", texts.GetTranslation("UI/Quit_Text"));
    text.Place(Anchor::Top, {0, 76}, {400, 80});
    text.FontSize = 22;
    text.Colour = UiStyle::SoftInk;

    auto& no = content.Add<Button>(NoName, texts.GetTranslation("UI/Quit_No"));
    no.Place(Anchor::BottomLeft, {28, -24}, {180, 64});
    no.Normal = UiStyle::Green;
    no.PressedColour = UiStyle::GreenPressed;
    no.CornerRadius = 32;
    no.FontSize = UiStyle::ButtonSize;
    auto& yes = content.Add<Button>(YesName, texts.GetTranslation("UI/Quit_Yes"));
    yes.Place(Anchor::BottomRight, {-28, -24}, {180, 64});
    yes.Normal = UiStyle::Orange;
    yes.PressedColour = UiStyle::OrangePressed;
    yes.CornerRadius = 32;
    yes.FontSize = UiStyle::ButtonSize;
    _subscriptions += no.Clicked.Subscribe([this] { Hide(); });
    // Hide comes first, so whoever handles Confirmed runs after the dialog has been told to close.
    _subscriptions += yes.Clicked.Subscribe(
        [this]
        {
            Hide();
            Confirmed.Raise();
        });
}

QuitDialog::~QuitDialog() = default;

} // namespace Hearthly::Merge::Ui
