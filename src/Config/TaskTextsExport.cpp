/*
 * Collects the term keys and source texts of task records and folds them into a translation table
 * held as text. TextsOf builds the key and text pairs, Merge parses the existing table, lays the
 * pairs over it and builds the whole table anew, and ExportToFile puts a file read before Merge
 * and an atomic write after it. Table texts stay in their escaped form throughout, so Merge
 * escapes just the incoming texts. A failure at any step returns before the write and leaves its
 * reason in error.
 */
#include "Config/TaskTextsExport.h"

#include "Config/DialogConfig.h"
#include "Platform/Files.h"

#include <map>

namespace Hearthly::Merge::Config
{

namespace
{
constexpr std::string_view HeaderKey = "Keys";

void Add(TaskTextsExport::Pairs& pairs, std::string_view prefix, const std::string& key, const std::string& text)
{
    // An empty key marks a slot the record does not use, so its text is dropped too. An empty text
    // under a real key is still exported.
    if (!key.empty())
    {
        pairs.emplace_back(std::string(prefix) + key, text);
    }
}
} // namespace

TaskTextsExport::Pairs TaskTextsExport::TextsOf(const TaskConfig& record)
{
    Pairs pairs;
    const auto& t = record.TextOfTask;
    Add(pairs, "TaskTexts/", t.String1Key, t.String1);
    Add(pairs, "TaskTexts/", t.String2Key, t.String2);
    Add(pairs, "TaskTexts/", t.String3Key, t.String3);
    // Dialogs are told apart by their dynamic type, so a caller holding a plain TaskConfig
    // reference still gets the phrases.
    if (const auto* dialog = dynamic_cast<const DialogConfig*>(&record))
    {
        for (const auto& phrase : dialog->Phrases)
        {
            Add(pairs, "Dialogs/", phrase.Line1Key, phrase.Line1);
            Add(pairs, "Dialogs/", phrase.Line2Key, phrase.Line2);
        }
    }
    return pairs;
}

TaskTextsExport::Pairs TaskTextsExport::TextsOf(const std::vector<TaskGraphConfig>& graphs)
{
    Pairs pairs;
    for (const auto& graph : graphs)
    {
        for (const auto& node : graph.Nodes)
        {
            // A key shared by several nodes stays in the list several times; Merge then keeps the
            // text of the last one.
            auto more = TextsOf(*node);
            pairs.insert(pairs.end(), more.begin(), more.end());
        }
    }
    return pairs;
}

std::string TaskTextsExport::Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        // A backslash followed by "n" in the source becomes two backslashes and "n", which keeps
        // it distinct from a real line break. Carriage returns are dropped, so a CR LF pair also
        // ends up as one "\n".
        if (c == '\\')
        {
            out += "\\\\";
        }
        else if (c == '\n')
        {
            out += "\\n";
        }
        else if (c != '\r')
        {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> TaskTextsExport::Merge(std::string_view existing, const Pairs& pairs, std::string& error)
{
    // Insertion order of keys, with their escaped text as it stands in the table.
    std::vector<std::pair<std::string, std::string>> entries;
    // Maps a key to its index in entries. Entries are appended and never removed, so an index
    // stays valid while the vector grows.
    std::map<std::string, std::size_t, std::less<>> position;
    std::string language(DefaultLanguage);
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // A UTF-8 byte order mark would otherwise become part of the first key and make the header
    // check fail. It is not written back.
    if (existing.size() >= 3 && existing.substr(0, 3) == "\xEF\xBB\xBF")
    {
        start = 3;
    }
    bool header = true;
    while (start < existing.size())
    {
        std::size_t end = existing.find('\n', start);
        std::string_view line = existing.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // A last line without a line break moves start to the end of the text, which ends the
        // loop.
        start = end == std::string_view::npos ? existing.size() : end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos)
        {
            continue;
        }
        const std::size_t slash = line.find('\\');
        if (slash == std::string_view::npos || slash == 0)
        {
            error = "line " + std::to_string(lineNumber) + " has no key and backslash";
            return std::nullopt;
        }
        std::string key(line.substr(0, slash));
        std::string text(line.substr(slash + 1));
        if (header)
        {
            header = false;
            if (key != HeaderKey || text.empty())
            {
                error = "line 1 is not the header \"Keys\\<language>\"";
                return std::nullopt;
            }
            language = text;
            continue;
        }
        // The index stored is the one the entry gets from the push just below, so both containers
        // must grow together.
        if (!position.emplace(key, entries.size()).second)
        {
            error = "line " + std::to_string(lineNumber) + ": key \"" + key + "\" is already in the table";
            return std::nullopt;
        }
        entries.emplace_back(std::move(key), std::move(text));
    }
    for (const auto& [key, text] : pairs)
    {
        // A backslash would cut the key short on the next read, a line break would split the entry
        // in two, and the header key would pass for a second header.
        if (key.empty() || key.find_first_of("\\\r\n") != std::string::npos || key == HeaderKey)
        {
            error = "key \"" + Escape(key) + "\" can not stand in a table";
            return std::nullopt;
        }
        std::string escaped = Escape(text);
        if (auto it = position.find(key); it != position.end())
        {
            entries[it->second].second = std::move(escaped);
        }
        else
        {
            position.emplace(key, entries.size());
            entries.emplace_back(key, std::move(escaped));
        }
    }
    std::string out = std::string(HeaderKey) + "\\" + language + "\n";
    for (const auto& [key, text] : entries)
    {
        out += key + "\\" + text + "\n";
    }
    return out;
}

bool TaskTextsExport::ExportToFile(const std::filesystem::path& file, const Pairs& pairs, std::string& error)
{
    std::string existing;
    if (Platform::Files::Exists(file))
    {
        std::string readError;
        auto text = Platform::Files::ReadAll(file, &readError);
        if (!text)
        {
            error = file.string() + ": " + readError;
            return false;
        }
        existing = std::move(*text);
    }
    std::string mergeError;
    auto merged = Merge(existing, pairs, mergeError);
    if (!merged)
    {
        error = file.string() + ": " + mergeError + "; the file is left as it was";
        return false;
    }
    // A table with CR LF line ends, blank lines or a byte order mark differs from the rebuilt one
    // and is rewritten even if no text changed. A missing file gives an empty string, which can't
    // equal a table that has at least its header, so it gets created.
    if (*merged == existing)
    {
        return true;
    }
    std::string writeError;
    if (!Platform::Files::WriteAtomic(file, *merged, &writeError))
    {
        error = file.string() + ": " + writeError;
        return false;
    }
    return true;
}

} // namespace Hearthly::Merge::Config
