/*
 * Builds a column of entries, each a holder with a round button and a label pill, and slides the
 * holders out from under the toggle button and back. _buttons and _labels grow together in
 * AddEntry, and their order sets both the resting height and which entry is a sound switch. Start
 * should follow construction, as it first draws the switches and then keeps them in step with the
 * sound manager.
 */
#include "UI/Menu.h"

#include "Platform/Tween/Tweener.h"
#include "SoundManager/ISoundManager.h"
#include "UI/UiStyle.h"
#include "Platform/ILocalisation.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"

namespace Hearthly::Merge::Ui
{

namespace
{
// A fingertip (40 px on a 360 px wide phone) in reference units.
constexpr float Side = 60;

// Fills its parent, so the parent sets the size; the radius is half of Side, which makes a 60-unit
// square a circle.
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

Menu::Menu(Platform::Tweener& tweener, ISoundManager* sound, const Platform::ILocalisation* texts)
    : Widget("menu"), _tweener(tweener), _sound(sound), _texts(texts)
{
    // Sits on the settings button at the end of the HUD's top row, clear of the board; the
    // entries slide out of it.
    Place(Anchor::TopRight, {-10, 8}, {Side, Side});
    // Music must be added first and sound second: RefreshSwitches finds them by index 0 and 1.
    AddEntry({MusicName, std::string(UiStyle::MusicGlyph), "UI/Settings_Music",
              [this]
              {
                  if (_sound != nullptr)
                  {
                      _sound->ToggleMusic();
                  }
              }});
    AddEntry({SoundName, std::string(UiStyle::SoundGlyph), "UI/Settings_Sound",
              [this]
              {
                  if (_sound != nullptr)
                  {
                      _sound->ToggleSounds();
                  }
              }});
    AddEntry({HomeName, std::string(UiStyle::HomeGlyph), "UI/Settings_Quit", [this] { HomePressed.Raise(); }});
    // Over the menu's entries, so they slide out from under it.
    _toggle = &RoundButton(*this, ToggleName, UiStyle::GearGlyph);
    _subscriptions += _toggle->Clicked.Subscribe([this] { Toggle(); });
}

// Works both from the constructor, before the toggle exists, and later on a finished menu. The
// button returned belongs to the menu's widget tree.
Button& Menu::AddEntry(Entry entry)
{
    auto& holder = Add<Widget>(entry.Name + ".holder");
    holder.Stretch();
    holder.Visible = false;
    // The toggle stays on top: a new entry goes in under it.
    if (_toggle != nullptr)
    {
        // Taking the toggle out and adding it again puts it last among the children, after the new
        // holder.
        AddChild(RemoveChild(*_toggle));
    }
    // The label reads to the left of its button, on a pill that keeps it legible over the board.
    auto& pill = holder.Add<Panel>(entry.Name + ".pill", UiStyle::Cream);
    // The offset of -66 is the button's width plus a gap of 6, which puts the pill clear of the
    // button.
    pill.Place(Anchor::Right, {-(Side + 6), 0}, {150, 40});
    pill.CornerRadius = 20;
    pill.BlocksPointer = false;
    auto& label = pill.Add<Label>(entry.Name + ".label",
                                  _texts != nullptr ? _texts->GetTranslation(entry.LabelKey) : std::string());
    label.Stretch(10, 0, 12, 0);
    label.FontSize = 20;
    label.Bold = true;
    label.Colour = UiStyle::Ink;
    label.Align = Platform::TextAlign::Right;
    // With no text to show, an empty pill would be left beside the button.
    pill.Visible = !label.Text.empty();
    Button& button = RoundButton(holder, entry.Name.c_str(), entry.Glyph);
    if (entry.Clicked)
    {
        _subscriptions += button.Clicked.Subscribe(std::move(entry.Clicked));
    }
    _buttons.push_back(&button);
    _labels.push_back(&label);
    // An entry added while the menu is open slides out at once; those already at rest are sent to
    // where they are.
    if (_isOpen)
    {
        Slide(true);
    }
    return button;
}

std::vector<std::string> Menu::EntryLabels() const
{
    std::vector<std::string> labels;
    for (const Label* label : _labels)
    {
        labels.push_back(label->Text);
    }
    return labels;
}

Menu::~Menu()
{
    for (Button* button : _buttons)
    {
        // Slide registers its tweens on the holders, the buttons' parents, so those are the
        // targets to kill before the holders are destroyed.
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
    // Without a sound manager both switches count as off.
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
        // Drops the slide in the other direction along with its completion, which would otherwise
        // hide an entry that is being shown again.
        _tweener.KillTarget(holder);
        holder->Visible = true;
        // Entry 0 rests at 72 and entry 1 at 144. All take the same time, so lower entries move
        // faster.
        const float to = open ? EntryHeight(i) : 0.0f;
        auto tween = _tweener.To(holder->Translation, Platform::Vector2{0, to}, SlideMs)
                         .SetEase(Platform::Ease::OutQuad)
                         .SetTarget(holder);
        if (!open)
        {
            // Hidden only once back under the toggle, so the way in is seen too.
            tween.OnComplete([holder] { holder->Visible = false; });
        }
    }
}

} // namespace Hearthly::Merge::Ui
