/*
 * Turns text into nlohmann documents and back without letting the library's exceptions out:
 * parsing gives nullopt and an optional message, dumping gives an empty text. Every parse goes
 * through one template that checks nesting first and then calls the library; both dumps share
 * another. The two script date passes work on raw text, one meant to run before parsing and the
 * other after dumping, and both use the same token matcher so that they agree on what a date is.
 * No state is kept between calls.
 */
#include "Platform/Json.h"

#include "Platform/Files.h"
#include "Platform/RealText.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Platform
{

namespace
{

// Depth of the deepest array or object outside strings; stops counting past the limit.
bool NestingWithinLimit(std::string_view text, int limit)
{
    // Arrays and objects count together, so [{"a":[1]}] reaches depth 3.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > limit)
                return false;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

std::string ParserMessage(const std::exception& exception)
{
    std::string message = exception.what();
    // Drop nlohmann's "[json.exception.parse_error.101] " tag: players and authors need the place.
    if (message.starts_with("[json.exception."))
        if (auto end = message.find("] "); end != std::string::npos)
            message.erase(0, end + 2);
    return message;
}

// The nesting check must come before parse, since a stack overflow could not be caught below. The
// error text is written only on failure and is left as it was on success.
template <typename JsonType>
std::optional<JsonType> ParseAs(std::string_view text, std::string_view source, std::string* error,
                                int maxDepth = Json::MaxDepth)
{
    if (!NestingWithinLimit(text, maxDepth))
    {
        if (error != nullptr)
            *error = std::string(source) + ": nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    try
    {
        return JsonType::parse(text.begin(), text.end());
    }
    catch (const std::exception& exception)
    {
        if (error != nullptr)
            *error = std::string(source) + ": " + ParserMessage(exception);
        return std::nullopt;
    }
}

template <typename JsonType>
std::string DumpAs(const JsonType& value, int indent)
{
    try
    {
        return value.dump(indent < 0 ? -1 : indent, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    catch (const std::exception&)
    {
        // Only an allocation failure gets here; an empty text is refused by every reader.
        return std::string();
    }
}

// Length of a "new Date(-?digits)" token at the start of text, or 0.
std::size_t ScriptDateLength(std::string_view text)
{
    constexpr std::string_view Prefix = "new Date(";
    if (!text.starts_with(Prefix))
        return 0;
    // For "new Date(-5)" the digits start at 10, the scan stops at the bracket at 11, and the
    // length is 12. At least one digit is required, and no spaces are allowed inside the brackets.
    std::size_t i = Prefix.size();
    if (i < text.size() && text[i] == '-')
        ++i;
    const std::size_t firstDigit = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == firstDigit || i >= text.size() || text[i] != ')')
        return 0;
    return i + 1;
}

} // namespace

std::optional<nlohmann::json> Json::Parse(std::string_view text, std::string_view source, std::string* error)
{
    return ParseAs<nlohmann::json>(text, source, error);
}

std::optional<nlohmann::json> Json::Parse(std::string_view text, std::string_view source, int maxDepth,
                                          std::string* error)
{
    // A caller can tighten the limit but not raise it: 32 stays 32, while 1000 becomes 512.
    return ParseAs<nlohmann::json>(text, source, error, std::min(maxDepth, MaxDepth));
}

std::optional<nlohmann::ordered_json> Json::ParseOrdered(std::string_view text, std::string_view source,
                                                         std::string* error)
{
    return ParseAs<nlohmann::ordered_json>(text, source, error);
}

std::optional<nlohmann::json> Json::ParseFile(const std::filesystem::path& path, std::string* error)
{
    auto text = Files::ReadAll(path, error);
    if (!text)
        return std::nullopt;
    return Parse(*text, path.string(), error);
}

std::string Json::Dump(const nlohmann::json& value, int indent)
{
    return DumpAs(value, indent);
}

std::string Json::Dump(const nlohmann::ordered_json& value, int indent)
{
    return DumpAs(value, indent);
}

// Goes through the float's text: 0.1f becomes "0.1", which is read back as the double 0.1. A plain
// widening would keep the float's rounding error. Infinities and NaN are returned unchanged.
double Json::FloatValue(float value)
{
    if (!std::isfinite(value))
        return value;
    return RealText::ParseDouble(RealText::Float(value)).value_or(value);
}

// Copies the text in one pass, tracking strings so that a date already inside quotes is not quoted
// twice. {"t":new Date(5)} becomes {"t":"new Date(5)"}.
std::string Json::ScriptDatesToStrings(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 16);
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            out += c;
            // Copies the escaped character together with its backslash, so an escaped quote does
            // not end the string.
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
        {
            inString = true;
            out += c;
            continue;
        }
        if (std::size_t length = ScriptDateLength(text.substr(i)); length != 0)
        {
            out += '"';
            out.append(text, i, length);
            out += '"';
            // One less than the token's length, because the loop's own ++i steps over the last
            // character.
            i += length - 1;
            continue;
        }
        out += c;
    }
    return out;
}

std::string Json::StringsToScriptDates(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c != '"')
        {
            out += c;
            continue;
        }
        // Find the end of this string token.
        std::size_t end = i + 1;
        // An escape counts as two characters, which can carry end past the text when it stops
        // after a backslash; hence the >= test below.
        while (end < text.size() && text[end] != '"')
            end += text[end] == '\\' ? 2 : 1;
        // An unterminated string is copied unchanged to the end.
        if (end >= text.size())
        {
            out.append(text, i);
            break;
        }
        std::string_view content = text.substr(i + 1, end - i - 1);
        // The match must cover the whole content: "new Date(5)" loses its quotes, "new Date(5) x"
        // keeps them. The empty check matters because the matcher's 0 for no match would equal an
        // empty string's size, and "" would vanish from the output.
        if (!content.empty() && ScriptDateLength(content) == content.size())
            out += content;
        else
            out.append(text, i, end - i + 1);
        i = end;
    }
    return out;
}

// Each character is replaced on its own, so the "~" of a fresh "~1" is not escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string Json::EscapePointerSegment(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name)
    {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

} // namespace Hearthly::Platform
