/*
 * Keeps a list of language tables with English first, and a pointer to the chosen entry. Lookups
 * ask the chosen table, then the first one, which is why English must stay at the front. Select
 * moves the pointer and raises the change event; Add only extends or updates the list.
 */
#include "Platform/LanguageSwitch.h"

#include "Platform/Format.h"

namespace Hearthly::Platform
{

LanguageSwitch::LanguageSwitch(const Localisation& english)
{
    // Room for the few languages the game ships, so _current stays valid as tables are added.
    _tables.reserve(8);
    _tables.emplace_back("en", &english);
    _current = &_tables.front();
}

void LanguageSwitch::Add(std::string code, const Localisation& table)
{
    // Copied because emplace_back may reallocate the list and leave _current dangling; the code is
    // then used to find the entry again.
    const std::string current = _current->first;
    for (auto& entry : _tables)
    {
        if (entry.first == code)
        {
            entry.second = &table;
            return;
        }
    }
    _tables.emplace_back(std::move(code), &table);
    _current = Find(current);
}

std::vector<std::string> LanguageSwitch::Codes() const
{
    std::vector<std::string> codes;
    for (const auto& entry : _tables)
    {
        codes.push_back(entry.first);
    }
    return codes;
}

const std::pair<std::string, const Localisation*>* LanguageSwitch::Find(std::string_view code) const
{
    for (const auto& entry : _tables)
    {
        if (entry.first == code)
        {
            return &entry;
        }
    }
    return nullptr;
}

bool LanguageSwitch::Select(std::string_view code)
{
    const auto* found = Find(code);
    if (found == nullptr)
    {
        return false;
    }
    if (found != _current)
    {
        // Set before raising, so that listeners reading texts again already get the new language.
        _current = found;
        _changed.Raise();
    }
    return true;
}

const std::string* LanguageSwitch::TryGetTranslation(std::string_view termKey) const
{
    if (const std::string* text = _current->second->TryGetTranslation(termKey))
    {
        return text;
    }
    return _tables.front().second->TryGetTranslation(termKey);
}

const std::string& LanguageSwitch::GetTranslation(std::string_view termKey) const
{
    static const std::string none;
    const std::string* text = TryGetTranslation(termKey);
    return text != nullptr ? *text : none;
}

std::string LanguageSwitch::FormatCount(std::string_view termKey, int64_t count) const
{
    // Each table picks the form by its own language's plural rule, so an English fallback text
    // also gets the English form for count.
    const std::string* text = _current->second->TryGetForm(termKey, count);
    if (text == nullptr)
    {
        text = _tables.front().second->TryGetForm(termKey, count);
    }
    return text != nullptr ? Format(*text, count) : std::string();
}

} // namespace Hearthly::Platform
