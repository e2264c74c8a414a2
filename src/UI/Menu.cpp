#include "UI/Menu.h"

#include "Platform/Tween/Tweener.h"
#include "SoundManager/ISoundManager.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"

namespace Hearthly::Merge::Ui
{

namespace
{
// A fingertip (40 px on a 360 px wide phone) in reference units.
constexpr float Side = 60;

Button& RoundButton(Widget& parent, const char* name, std::string_view glyph)
{
    auto& button = parent.Add<Button>(name, std::string(glyph));
    button.Stretch();
    button.Normal = UiStyle::Round;
    button.PressedColour = UiStyle::RoundPressed;
    button.DisabledColour = UiStyle::Round;
    button.TextColour = UiStyle::Ink;
    button.CornerRadius = Side * 0.5f;
    button.FontSize = 30;
    return button;
}
} // namespace

Menu::Menu(Platform::Tweener& tweener, ISoundManager* sound)
    : Widget("menu"), _tweener(tweener), _sound(sound)
{
    // Sits on the settings button at the end of the HUD's top row, clear of the board; the
    // buttons slide out of it.
    Place(Anchor::TopRight, {-10, 8}, {Side, Side});
    const char* names[4] = {MusicName, SoundName, HomeName, LanguageName};
    const std::string_view glyphs[4] = {UiStyle::MusicGlyph, UiStyle::SoundGlyph, UiStyle::HomeGlyph, "EN"};
    for (size_t i = 0; i < _buttons.size(); ++i)
    {
        auto& holder = Add<Widget>(std::string(names[i]) + ".holder");
        holder.Stretch();
        holder.Visible = false;
        _buttons[i] = &RoundButton(holder, names[i], glyphs[i]);
    }
    // Over the menu's buttons, so they slide out from under it.
    _toggle = &RoundButton(*this, ToggleName, UiStyle::GearGlyph);

    _subscriptions += _toggle->Clicked.Subscribe([this] { Toggle(); });
    _subscriptions += _buttons[0]->Clicked.Subscribe(
        [this]
        {
            if (_sound != nullptr)
            {
                _sound->ToggleMusic();
            }
        });
    _subscriptions += _buttons[1]->Clicked.Subscribe(
        [this]
        {
            if (_sound != nullptr)
            {
                _sound->ToggleSounds();
            }
        });
    _subscriptions += _buttons[2]->Clicked.Subscribe([this] { QuitRequested.Raise(); });
    _buttons[3]->FontSize = 22;
    _subscriptions += _buttons[3]->Clicked.Subscribe([this] { LanguageRequested.Raise(); });
}

void Menu::SetLanguageGlyph(std::string glyph)
{
    _buttons[3]->Text = std::move(glyph);
}

Menu::~Menu()
{
    for (Button* button : _buttons)
    {
        _tweener.KillTarget(button->Parent());
    }
}

void Menu::Start()
{
    if (_sound != nullptr)
    {
        _subscriptions += _sound->Changed().Subscribe([this] { RefreshSwitches(); });
    }
    RefreshSwitches();
}

void Menu::RefreshSwitches()
{
    _musicShownEnabled = _sound != nullptr && _sound->IsMusicEnabled();
    _soundShownEnabled = _sound != nullptr && _sound->IsSoundEnabled();
    // A switched-off sound shows its symbol faded.
    _buttons[0]->TextColour = _musicShownEnabled ? UiStyle::Ink : UiStyle::Ink.WithAlpha(0.3f);
    _buttons[1]->TextColour = _soundShownEnabled ? UiStyle::Ink : UiStyle::Ink.WithAlpha(0.3f);
}

void Menu::Show()
{
    if (_isOpen)
    {
        return;
    }
    _isOpen = true;
    Slide(true);
    _opened.Raise();
}

void Menu::Hide()
{
    if (!_isOpen)
    {
        return;
    }
    _isOpen = false;
    Slide(false);
    _closed.Raise();
}

void Menu::Toggle()
{
    if (_isOpen)
    {
        Hide();
    }
    else
    {
        Show();
    }
}

void Menu::Slide(bool open)
{
    for (size_t i = 0; i < _buttons.size(); ++i)
    {
        Widget* holder = _buttons[i]->Parent();
        _tweener.KillTarget(holder);
        holder->Visible = true;
        const float to = open ? ShownHeights[i] : 0.0f;
        auto tween = _tweener.To(holder->Translation, Platform::Vector2{0, to}, SlideMs)
                         .SetEase(Platform::Ease::OutQuad)
                         .SetTarget(holder);
        if (!open)
        {
            tween.OnComplete([holder] { holder->Visible = false; });
        }
    }
}

} // namespace Hearthly::Merge::Ui
