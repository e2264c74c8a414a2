/*
 * Puts the language window and its menu entry into the interface, and rewrites the texts on screen
 * when the language changes. Widgets hold plain text and no key, so the change works backwards:
 * the old language's table is turned into a map from text to key, and the widget tree is walked to
 * swap each match for the new translation. This depends on _shown, which remembers the language
 * the texts were in before the event.
 */
#include "LanguageInterface.h"

#include "LabelsDump.h"
#include "Platform/LanguageSwitch.h"
#include "Platform/PluralRules.h"
#include "UI/LanguageWindow.h"
#include "UI/Menu.h"
#include "UI/UiController.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/UiCanvas.h"

#include <map>

namespace Hearthly::Merge::App
{

namespace
{

// Changes ASCII a to z and leaves other bytes alone, so "de" becomes "DE".
std::string Upper(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Every text of a table with the key it came from (the first key, for texts several keys share).
std::map<std::string, std::string> KeysByText(const Platform::Localisation& table)
{
    std::map<std::string, std::string> keys;
    table.ForEach([&keys](const std::string& key, const std::string& text) {
        // Keys of plural forms are skipped, so a text found only under such a key is not replaced
        // by the walk.
        if (!text.empty() && key.find(Platform::PluralRules::FormSeparator) == std::string::npos)
        {
            keys.emplace(text, key);
        }
    });
    return keys;
}

void Retranslate(Ui::Widget& widget, const std::map<std::string, std::string>& keys,
                 const Platform::LanguageSwitch& languages)
{
    std::string* text = nullptr;
    if (auto* label = dynamic_cast<Ui::Label*>(&widget))
    {
        text = &label->Text;
    }
    else if (auto* button = dynamic_cast<Ui::Button*>(&widget))
    {
        text = &button->Text;
    }
    if (text != nullptr)
    {
        // The whole text must equal a table entry. A text composed with a number or a name
        // normally finds no key and stays as it is.
        auto it = keys.find(*text);
        if (it != keys.end())
        {
            *text = languages.GetTranslation(it->second);
        }
    }
    for (const auto& child : widget.Children())
    {
        Retranslate(*child, keys, languages);
    }
}

} // namespace

LanguageInterface::LanguageInterface(Services services) : _s(services), _shown(services.Languages.Code())
{
    Ui::UiCanvas& canvas = _s.Ui.Canvas();
    _window = &canvas.Add<Ui::LanguageWindow>(_s.Tweens, _s.Languages, _s.Store);
    _s.Ui.RegisterWindow(*_window);
    // The settings menu's language entry shows the chosen language's code ("DE").
    _languageButton = &_s.Ui.SettingsMenu().AddEntry({LanguageButtonName, Upper(_s.Languages.Code()),
                                                      "UI/Language_Caption", [this] {
                                                          _s.Ui.SettingsMenu().Hide();
                                                          _window->Show();
                                                      }});
    _languageButton->FontSize = 22;
    // Subscribed last because the handler writes to _languageButton, which must exist by then.
    _subscriptions += _s.Languages.Changed().Subscribe([this] { OnLanguageChanged(); });
}

LanguageInterface::~LanguageInterface() = default;

void LanguageInterface::OnLanguageChanged()
{
    // Copied before _shown is overwritten, since the switch already reports the new code here.
    const std::string was = _shown;
    _shown = _s.Languages.Code();
    _languageButton->Text = Upper(_shown);
    // The table of the language on screen tells which key each text on screen came from.
    const Platform::Localisation* table = _s.Languages.TableOf(was);
    if (table == nullptr)
    {
        return;
    }
    // The merge below adds only texts not yet in the map, so where both tables hold the same text,
    // the old language's key wins.
    auto keys = KeysByText(*table);
    // A key the old table lacks showed in English.
    keys.merge(KeysByText(*_s.Languages.TableOf("en")));
    Retranslate(_s.Ui.Canvas(), keys, _s.Languages);
}

void LanguageInterface::AddToDump(nlohmann::ordered_json& ui) const
{
    ui["language"] = _s.Languages.Code();
    ui["labels"] = LabelsDump::Describe(_s.Ui.Canvas(), _s.Renderer);
}

} // namespace Hearthly::Merge::App
