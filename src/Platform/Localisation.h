#pragma once

#include "Platform/ILocalisation.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{

// Texts of one language, read from a backslash-separated table:
//
//   Keys\En
//   UI/Free\Free
//   Items/Log1_Text\A fallen branch.\nMerge three.
//
// The key is everything before the first backslash, the text the rest of the line; in the text "\n"
// is a line break and "\\" a backslash. Blank lines are skipped; CRLF and a UTF-8 byte-order mark
// are accepted.
class Localisation : public ILocalisation
{
public:
    // A problem found while reading a table: the 1-based line and what is wrong.
    struct TableProblem
    {
        std::size_t Line = 0;
        std::string What;
    };

    Localisation() = default;

    // Reads a whole table, replacing the current texts. Malformed lines are skipped and reported;
    // returns false when the table could not be used at all (no or wrong header).
    bool LoadTable(std::string_view table, std::vector<TableProblem>& problems);

    void SetTranslation(std::string termKey, std::string text);
    // A text for the key, or counted forms of it ("Key#one" ...).
    bool Contains(std::string_view termKey) const { return TryGetTranslation(termKey) != nullptr || HasForms(termKey); }
    // The key has at least one counted form ("Key#one", "Key#other" ...).
    bool HasForms(std::string_view termKey) const;
    // The form of the key this table's language uses for count (falling back to "other", then
    // the plain key), or nullptr.
    const std::string* TryGetForm(std::string_view termKey, int64_t count) const;
    // Every key with its text, in key order (counted forms under their full "Key#form").
    template <typename F> void ForEach(F&& visit) const
    {
        for (const auto& [key, entry] : _texts)
        {
            visit(key, entry.Text);
        }
    }
    std::size_t Count() const { return _texts.size(); }
    // The line each key came from (0 for keys set in code).
    std::size_t LineOf(std::string_view termKey) const;

    const std::string* TryGetTranslation(std::string_view termKey) const override;
    const std::string& GetTranslation(std::string_view termKey) const override;
    const std::string& CurrentLanguage() const override { return _language; }
    std::string FormatCount(std::string_view termKey, int64_t count) const override;

private:
    struct Entry
    {
        std::string Text;
        std::size_t Line = 0;
    };

    std::string _language;
    std::map<std::string, Entry, std::less<>> _texts;
};

} // namespace Hearthly::Platform
