#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Hearthly::Platform
{
class CapturingLog;
}

namespace Hearthly::Merge::Save
{

// Checked member reads for the small saved records: a missing member keeps the default, a member
// of the wrong kind or out of range is a problem ("<source>: /<member>: <what>").
class SaveJsonChecks
{
public:
    SaveJsonChecks() = delete;

    // Saved records are a few levels deep.
    static constexpr int MaxDepth = 16;
    static constexpr size_t MaxTextSize = 4u << 20;

    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view source, std::string& error);
    static bool Int(const nlohmann::json& object, std::string_view member, int64_t min, int64_t max, int32_t& out,
                    std::string_view source, std::string& error);
    // The first error line a reader logged into a capturing log, as the reason of a rejected record.
    static std::string FirstError(const Platform::CapturingLog& log);
    static bool Bool(const nlohmann::json& object, std::string_view member, bool& out, std::string_view source,
                     std::string& error);
};

} // namespace Hearthly::Merge::Save
