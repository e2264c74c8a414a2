#pragma once

#include "Platform/JsonReader.h"
#include "Platform/LocalDateTime.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge::Save
{

// What the readers of the saved records share: parse the text, collect every problem, and turn a
// rejected record into the one error line "Unable to read <key>: <first problem>".
class RecordReading
{
public:
    RecordReading() = delete;

    // The parsed document, or nullopt after logging the parse error.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view key, Platform::ILog& log);
    // True when there were no problems; otherwise logs the first one (and how many more) and
    // returns false.
    static bool Accept(const std::vector<std::string>& problems, std::string_view key, Platform::ILog& log);
    // An optional date member: absent or null gives the minimum date; a text that is no date is a problem.
    static Platform::LocalDateTime Date(const Platform::JsonReader& reader);
};

} // namespace Hearthly::Merge::Save
