#pragma once

#include "Config/TaskGraphConfig.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Hearthly::Merge::Config
{

// Merges the texts of task and dialog records into a backslash-separated translation table that the
// localisation reads back unchanged: the key is what stands before the first backslash, the text
// is the rest, with backslashes written "\\" and line breaks "\n". The header names the table's
// language ("Keys\En" for a new table); blank and keyless lines are never written.
class TaskTextsExport
{
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // The language of a new table: the source texts are English.
    static constexpr std::string_view DefaultLanguage = "En";

    TaskTextsExport() = delete;

    // The term keys and source texts of a record: "TaskTexts/" + each present key of TextOfTask, and
    // for a dialog "Dialogs/" + the keys of every phrase in order.
    static Pairs TextsOf(const TaskConfig& record);
    static Pairs TextsOf(const std::vector<TaskGraphConfig>& graphs);

    // The table after merging the pairs into an existing one (empty for a new table): a key already
    // present keeps its place and takes the new text, a new key is appended. None, with the reason in
    // error, when the existing table is malformed (a line without a backslash or key, a key twice, a
    // header that is not "Keys\<language>") or a key can not be written.
    static std::optional<std::string> Merge(std::string_view existing, const Pairs& pairs, std::string& error);
    // Merges into the file (created when missing) and writes it atomically; the file stays as it was
    // on any error.
    static bool ExportToFile(const std::filesystem::path& file, const Pairs& pairs, std::string& error);

    static std::string Escape(std::string_view text);
};

} // namespace Hearthly::Merge::Config
