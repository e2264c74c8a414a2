/*
 * Parses a text table into a map from key to text and line number, and answers lookups from that
 * map. LoadTable takes the language from the header line, and TryGetForm later uses it to choose a
 * plural form. Counted forms are ordinary entries whose key carries a suffix, so they share the
 * map and its sorted order with plain texts. Lookups return pointers into the map, which end with
 * the next LoadTable.
 */
#include "Platform/Localisation.h"

#include "Platform/Format.h"
#include "Platform/PluralRules.h"

namespace Hearthly::Platform
{

namespace
{

// Unescapes "\n" and "\\"; false for any other backslash sequence.
bool Unescape(std::string_view text, std::string& out, std::string& error)
{
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c != '\\')
        {
            out += c;
            continue;
        }
        if (i + 1 >= text.size())
        {
            error = "a backslash at the end of the text (write \\\\ for a backslash)";
            return false;
        }
        // Consuming both characters at once keeps an escaped backslash from starting another
        // escape: a\\nb becomes a\nb with a literal backslash and n, not a line break.
        char next = text[++i];
        if (next == 'n')
        {
            out += '\n';
        }
        else if (next == '\\')
        {
            out += '\\';
        }
        else
        {
            error = std::string("unknown escape \\") + next + " (use \\n for a line break, \\\\ for a backslash)";
            return false;
        }
    }
    return true;
}

} // namespace

bool Localisation::LoadTable(std::string_view table, std::vector<TableProblem>& problems)
{
    // Cleared before anything is checked, so a table refused for its header leaves no texts and no
    // language behind.
    _texts.clear();
    _language.clear();
    if (table.substr(0, 3) == "\xEF\xBB\xBF")
    {
        table.remove_prefix(3);
    }

    std::size_t lineNumber = 0;
    bool headerSeen = false;
    std::size_t start = 0;
    while (start <= table.size())
    {
        std::size_t end = table.find('\n', start);
        std::string_view line = table.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? table.size() + 1 : end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }

        if (!headerSeen)
        {
            headerSeen = true;
            std::size_t separator = line.find('\\');
            // The header needs exactly "Keys", one backslash and a language that is not empty. In
            // "Keys\En" the separator is at 4 and the language starts at 5. This runs before the
            // blank-line test, so a blank first line is refused.
            if (separator == std::string_view::npos || line.substr(0, separator) != "Keys" ||
                separator + 1 >= line.size() || line.find('\\', separator + 1) != std::string_view::npos)
            {
                problems.push_back({lineNumber, "the first line must be the header \"Keys\\<Language>\", e.g. \"Keys\\En\""});
                return false;
            }
            _language = std::string(line.substr(separator + 1));
            continue;
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos)
        {
            continue;
        }

        std::size_t separator = line.find('\\');
        if (separator == std::string_view::npos)
        {
            problems.push_back({lineNumber, "no backslash between key and text"});
            continue;
        }
        std::string_view key = line.substr(0, separator);
        if (key.empty())
        {
            problems.push_back({lineNumber, "empty key"});
            continue;
        }
        std::string text;
        std::string error;
        if (!Unescape(line.substr(separator + 1), text, error))
        {
            problems.push_back({lineNumber, error});
            continue;
        }
        // try_emplace keeps the first text of a repeated key. The iterator then points at that
        // earlier entry, whose line goes into the message.
        auto [it, inserted] = _texts.try_emplace(std::string(key), Entry{std::move(text), lineNumber});
        if (!inserted)
        {
            problems.push_back({lineNumber, "key \"" + std::string(key) + "\" already has a text on line " +
                                                std::to_string(it->second.Line)});
        }
    }
    if (!headerSeen)
    {
        problems.push_back({1, "the first line must be the header \"Keys\\<Language>\", e.g. \"Keys\\En\""});
        return false;
    }
    return true;
}

void Localisation::SetTranslation(std::string termKey, std::string text)
{
    _texts.insert_or_assign(std::move(termKey), Entry{std::move(text), 0});
}

std::size_t Localisation::LineOf(std::string_view termKey) const
{
    auto it = _texts.find(termKey);
    return it != _texts.end() ? it->second.Line : 0;
}

const std::string* Localisation::TryGetTranslation(std::string_view termKey) const
{
    auto it = _texts.find(termKey);
    return it != _texts.end() ? &it->second.Text : nullptr;
}

const std::string& Localisation::GetTranslation(std::string_view termKey) const
{
    static const std::string none;
    const std::string* text = TryGetTranslation(termKey);
    return text != nullptr ? *text : none;
}

} // namespace Hearthly::Platform

namespace Hearthly::Platform
{

bool Localisation::HasForms(std::string_view termKey) const
{
    std::string prefix(termKey);
    prefix += PluralRules::FormSeparator;
    // Keys are sorted, so those starting with "Key#" stand together, and the first key not less
    // than the prefix is one of them if there are any.
    auto it = _texts.lower_bound(prefix);
    return it != _texts.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

const std::string* Localisation::TryGetForm(std::string_view termKey, int64_t count) const
{
    std::string key(termKey);
    key += PluralRules::FormSeparator;
    // Length up to and including the separator. Cutting back to it lets one buffer serve both
    // tries: for "Key" it is 4, so "Key#one" shrinks to "Key#" and becomes "Key#other".
    const std::size_t stem = key.size();
    for (std::string_view form : {PluralRules::FormFor(_language, count), std::string_view("other")})
    {
        key.resize(stem);
        key += form;
        if (const std::string* text = TryGetTranslation(key))
        {
            return text;
        }
    }
    // Reached when neither form has a text; a key without counted forms gives its plain text for
    // every count.
    return TryGetTranslation(termKey);
}

std::string Localisation::FormatCount(std::string_view termKey, int64_t count) const
{
    const std::string* text = TryGetForm(termKey, count);
    return text != nullptr ? Format(*text, count) : std::string();
}

} // namespace Hearthly::Platform
