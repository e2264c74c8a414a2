/*
 * Puts the local store's open question on screen and sends the player's answer back to it. The
 * store owns the state: its change event makes the dialog read the question, then show or hide
 * itself. The buttons and the back key only call the store, so the dialog closes when the store
 * reports that no question is left.
 */
#include "UI/TestStoreDialog.h"

#include "Platform/Format.h"
#include "Platform/ILocalisation.h"
#include "PurchaseSystem/LocalStore.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

TestStoreDialog::TestStoreDialog(Platform::Tweener& tweener, LocalStore& store, const Platform::ILocalisation& texts)
    : Window(WindowName, tweener, {440, 330}), _store(store), _texts(texts)
{
    FadeMs = 150;
    Panel& content = Content();
    content.Fill = {245, 245, 250, 255};
    content.CornerRadius = 18;
    content.Border = {120, 130, 150, 255};
    content.BorderThickness = 3;
    // Presses that land on the card between its buttons stop here and do not reach what lies
    // behind.
    content.BlocksPointer = true;

    auto& caption = content.Add<Label>("store.caption", texts.GetTranslation("UI/TestStore_Caption"));
    caption.Place(Anchor::Top, {0, 18}, {400, 40});
    caption.FontSize = 28;
    caption.Bold = true;
    caption.Colour = {40, 48, 70, 255};

    _text = &content.Add<Label>("store.text");
    _text->Place(Anchor::Top, {0, 70}, {390, 120});
    _text->FontSize = UiStyle::BodySize;
    _text->Wrap = true;
    _text->Colour = {40, 48, 70, 255};

    struct Choice
    {
        const char* Name;
        const char* Key;
        Platform::Color Colour;
    };
    // The order matters: the index of a row sets the button's place and also picks the store call
    // in the click handler below.
    const Choice choices[] = {
        {"store.buy", "UI/TestStore_Buy", UiStyle::Green},
        {"store.cancel", "UI/TestStore_Cancel", {150, 150, 160, 255}},
        {"store.fail", "UI/TestStore_Fail", UiStyle::CounterRed},
    };
    for (int i = 0; i < 3; ++i)
    {
        const Choice& choice = choices[i];
        auto& button = content.Add<Button>(choice.Name, texts.GetTranslation(choice.Key));
        // With a step of 136 the buttons start at 24, 160 and 296. Each is 120 wide, so the gaps
        // are 16 and the last ends at 416, leaving 24 of the 440 on the right as on the left.
        button.Place(Anchor::BottomLeft, {24 + 136.0f * static_cast<float>(i), -24}, {120, 56});
        button.Normal = choice.Colour;
        button.CornerRadius = 16;
        button.FontSize = 20;
        _subscriptions += button.Clicked.Subscribe([this, i] {
            switch (i)
            {
            case 0: _store.Buy(); break;
            case 1: _store.Cancel(); break;
            default: _store.Fail(); break;
            }
        });
    }
    _subscriptions += _store.QuestionChanged.Subscribe([this] { Store_QuestionChanged(); });
}

void TestStoreDialog::Store_QuestionChanged()
{
    const auto& question = _store.OpenQuestion();
    if (question)
    {
        // The text is set before Show, so the dialog never comes up with the previous question.
        _text->Text = Platform::Format(_texts.GetTranslation("UI/TestStore_Text"), question->Title, question->Price);
        Show();
    }
    else
    {
        Hide();
    }
}

void TestStoreDialog::BackPressed()
{
    _store.Cancel();
}

const std::string& TestStoreDialog::QuestionText() const
{
    return _text->Text;
}

} // namespace Hearthly::Merge::Ui
