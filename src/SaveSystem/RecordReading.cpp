/*
 * Holds the steps around reading a record: Parse stops at text that does not parse, while later
 * findings gather in a list that the caller passes to Accept for a single verdict. Both log at
 * most one error line.
 */
#include "SaveSystem/RecordReading.h"

#include "Platform/Json.h"
#include "Platform/ILog.h"

namespace Hearthly::Merge::Save
{

std::optional<nlohmann::json> RecordReading::Parse(std::string_view text, std::string_view key, Platform::ILog& log)
{
    std::string error;
    auto parsed = Platform::Json::Parse(text, key, &error);
    if (!parsed.has_value())
    {
        log.Error("Unable to read " + std::string(key) + ": " + error);
    }
    return parsed;
}

bool RecordReading::Accept(const std::vector<std::string>& problems, std::string_view key, Platform::ILog& log)
{
    if (problems.empty())
    {
        return true;
    }
    std::string line = "Unable to read " + std::string(key) + ": " + problems.front();
    if (problems.size() > 1)
    {
        // Three problems give the first one followed by " (and 2 more)".
        line += " (and " + std::to_string(problems.size() - 1) + " more)";
    }
    log.Error(line);
    return false;
}

Platform::LocalDateTime RecordReading::Date(const Platform::JsonReader& reader)
{
    if (reader.IsNull())
    {
        return Platform::LocalDateTime::MinValue();
    }
    auto text = reader.String();
    if (!text.has_value())
    {
        return Platform::LocalDateTime::MinValue();
    }
    std::string error;
    auto date = Platform::LocalDateTime::ParseIso(*text, &error);
    if (!date.has_value())
    {
        // The minimum date returned here only lets reading go on; the reported problem is what
        // makes Accept reject the record.
        reader.Report("expected a date: " + error);
        return Platform::LocalDateTime::MinValue();
    }
    return *date;
}

} // namespace Hearthly::Merge::Save
