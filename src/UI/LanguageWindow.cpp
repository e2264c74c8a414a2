/*
 * Builds a column of language buttons once, in the constructor, and afterwards only restyles them.
 * A tap goes through Choose to the language switch and, if accepted there, to the key-value store.
 * Refresh hangs on the switch's Changed event, so texts and colours are redrawn from the switch's
 * current state and Choose never touches the buttons itself.
 */
#include "UI/LanguageWindow.h"

#include "Platform/IKeyValueStore.h"
#include "Platform/LanguageSwitch.h"
#include "UI/UiStyle.h"
#include "UI/WindowCard.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

namespace
{
constexpr float ButtonHeight = 72;
constexpr float ButtonGap = 18;
constexpr float Top = 84;
} // namespace

std::string LanguageWindow::ButtonName(const std::string& code)
{
    return std::string(WindowName) + "." + code;
}

// The height is fixed here from the number of codes: three languages give 84 + 3 * (72 + 18) + 20
// = 374.
LanguageWindow::LanguageWindow(Platform::Tweener& tweener, Platform::LanguageSwitch& languages,
                               Platform::IKeyValueStore& store)
    : Window(WindowName, tweener,
             {420, Top + static_cast<float>(languages.Codes().size()) * (ButtonHeight + ButtonGap) + 20}),
      _languages(languages), _store(store)
{
    HideOnBackdropTap = true;
    auto& content = Content();
    WindowCard::Dress(content);
    _caption = &WindowCard::AddCaption(content, "language.caption", "", {20, 14}, {-70, 60});
    auto& close = WindowCard::AddClose(content, CloseName);
    _subscriptions += close.Clicked.Subscribe([this] { Hide(); });

    float y = Top;
    for (const std::string& code : languages.Codes())
    {
        auto& button = content.Add<Button>(ButtonName(code));
        button.Place(Anchor::Top, {0, y}, {320, ButtonHeight});
        button.CornerRadius = ButtonHeight * 0.5f;
        button.FontSize = UiStyle::ButtonSize;
        // The handler keeps its own copy of the code, since the loop's reference is gone by the
        // time of a tap.
        _subscriptions += button.Clicked.Subscribe([this, code] { Choose(code); });
        _buttons.emplace_back(code, &button);
        y += ButtonHeight + ButtonGap;
    }
    _subscriptions += _languages.Changed().Subscribe([this] { Refresh(); });
    // Caption and buttons have no text until this first call.
    Refresh();
}

void LanguageWindow::Choose(const std::string& code)
{
    // A refused selection leaves the stored choice alone, yet the window still closes.
    if (_languages.Select(code))
    {
        _store.SetString(SavedKey, code);
        _store.Flush();
    }
    Hide();
}

void LanguageWindow::Refresh()
{
    _caption->Text = _languages.GetTranslation("UI/Language_Caption");
    for (auto& [code, button] : _buttons)
    {
        // Each language is named in its own words, whichever language is chosen.
        const std::string* name = _languages.Has(code) ? _languages.TryGetTranslation("UI/Language_" + code) : nullptr;
        // A missing or empty name falls back to the bare code, so no button is blank.
        button->Text = name != nullptr && !name->empty() ? *name : code;
        const bool chosen = code == _languages.Code();
        button->Normal = chosen ? UiStyle::Green : UiStyle::Blue;
        button->PressedColour = chosen ? UiStyle::GreenPressed : UiStyle::BluePressed;
    }
}

} // namespace Hearthly::Merge::Ui
