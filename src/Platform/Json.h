#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Hearthly::Platform
{

// Helpers over nlohmann::json that never throw: parsing with a message that names the
// source and the place, dumping that survives bad UTF-8, and the conventions of saved records.
// Typed reads of a parsed document: JsonReader.
class Json
{
public:
    // Deeper nesting is refused before parsing (deep input would otherwise exhaust the stack).
    static constexpr int MaxDepth = 512;

    // nullopt on failure, with error = "<source>: parse error at line 3, column 7: ...".
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view source,
                                               std::string* error = nullptr);
    // The same with a tighter nesting limit (saved records are shallow).
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view source, int maxDepth,
                                               std::string* error);
    static std::optional<nlohmann::ordered_json> ParseOrdered(std::string_view text, std::string_view source,
                                                              std::string* error = nullptr);
    // Reads and parses a file; the source in messages is the path.
    static std::optional<nlohmann::json> ParseFile(const std::filesystem::path& path,
                                                   std::string* error = nullptr);

    // Compact when indent < 0, else that many spaces per level, one member per line.
    // Invalid UTF-8 in strings is replaced instead of throwing.
    static std::string Dump(const nlohmann::json& value, int indent = -1);
    static std::string Dump(const nlohmann::ordered_json& value, int indent = -1);

    // The double whose shortest text is the float's shortest text, so that a float member is
    // written as "0.1" and not "0.10000000149011612".
    static double FloatValue(float value);

    // Records that hold dates as new Date(n): turn every such token outside strings into the
    // string "new Date(n)" so the text parses as JSON (read it with LocalDateTime::ParseScriptDate) ...
    static std::string ScriptDatesToStrings(std::string_view text);
    // ... and back, after dumping: every string whose whole content is new Date(n) loses its quotes.
    static std::string StringsToScriptDates(std::string_view text);

    // A JSON pointer segment: "~" and "/" escaped as "~0" and "~1".
    static std::string EscapePointerSegment(std::string_view name);
};

} // namespace Hearthly::Platform
