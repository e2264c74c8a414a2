#pragma once

#include "Platform/Event.h"
#include "Platform/ILocalisation.h"
#include "Platform/Localisation.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Hearthly::Platform
{

// The texts of the language the player chose, among the tables the game has. Everything that
// shows a text reads it here, so choosing another language changes every text read afterwards;
// Changed tells those that keep texts to read them again. A key the chosen table lacks shows
// in English rather than as nothing.
class LanguageSwitch final : public ILocalisation
{
public:
    // english is the table of "en", chosen at first. Tables are not copied: they must outlive this.
    explicit LanguageSwitch(const Localisation& english);

    // Adds (or replaces) the table of a language code ("de", "ru").
    void Add(std::string code, const Localisation& table);
    // Every language, "en" first, then as added.
    std::vector<std::string> Codes() const;
    bool Has(std::string_view code) const { return Find(code) != nullptr; }
    // The chosen language's code.
    const std::string& Code() const { return _current->first; }
    const Localisation& Table() const { return *_current->second; }
    // The table of a language, or nullptr.
    const Localisation* TableOf(std::string_view code) const
    {
        const auto* found = Find(code);
        return found != nullptr ? found->second : nullptr;
    }
    // Chooses a language; false (and nothing changes) for a code without a table. Raises Changed
    // when the language is another than before.
    bool Select(std::string_view code);
    Event<>& Changed() { return _changed; }

    const std::string* TryGetTranslation(std::string_view termKey) const override;
    const std::string& GetTranslation(std::string_view termKey) const override;
    const std::string& CurrentLanguage() const override { return _current->first; }
    std::string FormatCount(std::string_view termKey, int64_t count) const override;

private:
    const std::pair<std::string, const Localisation*>* Find(std::string_view code) const;

    std::vector<std::pair<std::string, const Localisation*>> _tables;
    const std::pair<std::string, const Localisation*>* _current;
    Event<> _changed;
};

} // namespace Hearthly::Platform
