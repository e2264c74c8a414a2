/*
 * Checks the language tables in two directions. The English table is first reduced to one entry
 * for each plain key or counted stem, and that map is what every translation is held against: once
 * from English to the table, to find missing texts and differing placeholders, and once from the
 * table to English, to find keys that do not belong. English runs through the same form and glyph
 * checks as the translations. Findings go into one ContentProblems built on the caller's lines,
 * and a finding does not stop the remaining checks.
 */
#include "Config/TextsChecker.h"

#include "Config/ContentProblems.h"
#include "Platform/IFontGlyphs.h"
#include "Platform/PluralRules.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace Hearthly::Merge::Config
{

namespace
{

using Platform::Localisation;
using Platform::PluralRules;

// The placeholders of a text, in order: "{0}", "{N}" ... ("{{" and "}}" are literal braces).
std::multiset<std::string> Placeholders(const std::string& text)
{
    // A multiset makes comparison ignore position but count repeats: "{0} of {1}" equals "{1}:
    // {0}", while "{0} {0}" differs from "{0}".
    std::multiset<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '{')
        {
            // Steps over the second brace too, otherwise the next round would take it for the
            // start of a placeholder.
            ++i;
            continue;
        }
        if (text[i] != '{')
        {
            continue;
        }
        const std::size_t close = text.find('}', i);
        // An unclosed brace ends the scan; the placeholders found before it are still returned.
        if (close == std::string::npos)
        {
            break;
        }
        // Both braces are kept: in "a{0}b" i is 1 and close is 3, so three characters from 1 give
        // "{0}".
        found.insert(text.substr(i, close - i + 1));
        i = close;
    }
    return found;
}

std::string Joined(const std::multiset<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
    {
        text += text.empty() ? item : " " + item;
    }
    return text.empty() ? "none" : text;
}

// The English keys, counted ones under their stem with the text of their "other" form.
struct EnglishKey
{
    bool Counted = false;
    std::string Text;
};

// Strips the form from counted keys, so "coins#one" and "coins#other" share the entry "coins".
// CheckForms later adds the forms of the language at hand back to that stem.
std::map<std::string, EnglishKey> EnglishKeys(const Localisation& english)
{
    std::map<std::string, EnglishKey> keys;
    english.ForEach([&keys](const std::string& key, const std::string& text) {
        const std::size_t separator = key.find(PluralRules::FormSeparator);
        if (separator == std::string::npos)
        {
            keys[key] = {false, text};
            return;
        }
        EnglishKey& entry = keys[key.substr(0, separator)];
        // The first form met fills the entry and after that only "other" replaces it, so the order
        // of the forms does not matter. Without an "other" form the first one met stands for
        // English.
        if (!entry.Counted || key.substr(separator + 1) == "other")
        {
            entry = {true, text};
        }
    });
    return keys;
}

// Decodes UTF-8; false at the first malformed sequence.
bool Decode(const std::string& text, std::vector<char32_t>& out)
{
    // After a false return, out may hold the characters decoded before the bad sequence.
    out.clear();
    for (std::size_t i = 0; i < text.size();)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 110 means 2 bytes, 1110 means 3 and
        // 11110 means 4. 0 marks a byte that cannot start a sequence, such as a continuation byte.
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
        {
            return false;
        }
        // Drops the length bits of the lead byte; each following byte then adds six bits. For C3
        // A9 the mask is 0x1F, which leaves 3, and (3 << 6) | 0x29 is 0xE9.
        char32_t c = length == 1 ? byte : byte & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2)
            {
                return false;
            }
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(c);
        i += length;
    }
    return true;
}

// Pads to at least four hex digits: 0xE9 becomes "U+00E9".
std::string CodePoint(char32_t c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// Reverses Decode for one character, so a message can show it: 0xE9 becomes the bytes C3 A9 again.
std::string Utf8(char32_t c)
{
    std::string out;
    if (c < 0x80)
    {
        out += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// A line number of 0 gives "/", the same place that missing texts are reported under.
std::string Line(const Localisation& table, const std::string& key)
{
    const std::size_t line = table.LineOf(key);
    return line > 0 ? "line " + std::to_string(line) : "/";
}

void CheckGlyphs(const std::string& file, const Localisation& table, const Platform::IFontGlyphs& fonts,
                 ContentProblems& problems)
{
    // Shared by all texts of the table, so a missing character is reported once, at the first key
    // that uses it.
    std::set<char32_t> reported;
    // Reused from text to text; Decode clears it each time.
    std::vector<char32_t> characters;
    table.ForEach([&](const std::string& key, const std::string& text) {
        if (!Decode(text, characters))
        {
            problems.Add(file, Line(table, key), "the text of \"" + key + "\" is not UTF-8");
            return;
        }
        for (char32_t c : characters)
        {
            // A line break is not looked up in the font.
            if (c == '\n' || reported.contains(c) || fonts.HasGlyph(c))
            {
                continue;
            }
            reported.insert(c);
            problems.Add(file, Line(table, key),
                         "the font has no glyph for \"" + Utf8(c) + "\" (" + CodePoint(c) + ") in \"" + key + "\"");
        }
    });
}

// Walks the forms the language uses and compares each with the single English text of the entry,
// whichever form it is. For the English file this means its forms must agree with each other.
void CheckForms(const std::string& file, const std::string& language, const Localisation& table,
                const std::string& key, const EnglishKey& english, ContentProblems& problems)
{
    const auto wanted = Placeholders(english.Text);
    for (std::string_view form : PluralRules::FormsOf(language))
    {
        const std::string formKey = key + PluralRules::FormSeparator + std::string(form);
        const std::string* text = table.TryGetTranslation(formKey);
        if (text == nullptr)
        {
            problems.Add(file, "/", "no text for \"" + formKey + "\" (the \"" + std::string(form) + "\" form of \"" + key +
                                        "\"; English: \"" + english.Text + "\")");
        }
        else if (Placeholders(*text) != wanted)
        {
            problems.Add(file, Line(table, formKey), "\"" + formKey + "\" has the placeholders " + Joined(Placeholders(*text)) +
                                                         ", English has " + Joined(wanted));
        }
    }
}

void CheckTranslation(const std::string& file, const std::string& language, const Localisation& table,
                      const std::map<std::string, EnglishKey>& english, ContentProblems& problems)
{
    // First pass, from English to the table: a key absent from the table can only be noticed from
    // this side.
    for (const auto& [key, entry] : english)
    {
        if (entry.Counted)
        {
            CheckForms(file, language, table, key, entry, problems);
            continue;
        }
        const std::string* text = table.TryGetTranslation(key);
        if (text == nullptr)
        {
            problems.Add(file, "/", "no text for \"" + key + "\" (English: \"" + entry.Text + "\")");
        }
        else if (Placeholders(*text) != Placeholders(entry.Text))
        {
            problems.Add(file, Line(table, key), "\"" + key + "\" has the placeholders " + Joined(Placeholders(*text)) +
                                                     ", English has " + Joined(Placeholders(entry.Text)));
        }
    }
    // Second pass, from the table to English, for keys the first pass never asks for.
    table.ForEach([&](const std::string& key, const std::string&) {
        // Without a separator find gives npos and substr returns the whole key, so stem and key
        // have equal length exactly when the key is plain.
        const std::string stem = key.substr(0, key.find(PluralRules::FormSeparator));
        auto it = english.find(stem);
        if (it == english.end())
        {
            problems.Add(file, Line(table, key), "\"" + key + "\" is not a key of texts/en.txt");
            return;
        }
        const bool isForm = stem.size() != key.size();
        // The key exists on both sides but is counted on only one of them, for example "coins"
        // here against "coins#one" in English.
        if (isForm != it->second.Counted)
        {
            problems.Add(file, Line(table, key),
                         isForm ? "\"" + key + "\" is a counted form, but \"" + stem + "\" is not counted in English"
                                : "\"" + key + "\" is counted in English: write its forms (\"" + key + "#one\" ...)");
            return;
        }
        if (isForm)
        {
            const auto forms = PluralRules::FormsOf(language);
            // The + 1 skips the separator, leaving the bare form name to look up.
            if (std::find(forms.begin(), forms.end(), key.substr(stem.size() + 1)) == forms.end())
            {
                problems.Add(file, Line(table, key), "\"" + key + "\" is not a form this language uses");
            }
        }
    });
}

} // namespace

void TextsChecker::Check(const ContentPack& pack, const Platform::IFontGlyphs* fonts, std::vector<std::string>& lines)
{
    ContentProblems problems(lines);
    const std::string englishFile(ContentPack::TextsFile);
    // With no English table there is nothing to compare against, so the translations are not
    // checked either.
    if (!pack.IsReadable(englishFile))
    {
        return;
    }
    const auto english = EnglishKeys(pack.Texts);
    for (const auto& [key, entry] : english)
    {
        // Plain English keys are skipped, since each would only be compared with itself.
        if (entry.Counted)
        {
            CheckForms(englishFile, "en", pack.Texts, key, entry, problems);
        }
    }
    if (fonts != nullptr)
    {
        CheckGlyphs(englishFile, pack.Texts, *fonts, problems);
    }
    for (const auto& [language, table] : pack.Translations)
    {
        const std::string file = std::string(ContentPack::TextsFolder) + "/" + language + ".txt";
        // Skipping an unreadable table avoids comparing it key by key; the other languages are
        // still checked.
        if (!pack.IsReadable(file))
        {
            continue;
        }
        CheckTranslation(file, language, table, english, problems);
        if (fonts != nullptr)
        {
            CheckGlyphs(file, table, *fonts, problems);
        }
    }
}

} // namespace Hearthly::Merge::Config
