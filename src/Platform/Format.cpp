/*
 * Turns single values into text and puts such texts into a pattern in one pass from left to right,
 * so braces inside an inserted argument are not read as placeholders.
 */
#include "Platform/Format.h"

#include <charconv>

namespace Hearthly::Platform::FormatDetail
{

std::string ToText(bool value)
{
    return value ? "true" : "false";
}

std::string ToText(char value)
{
    return std::string(1, value);
}

std::string ToText(float value)
{
    char buffer[64];
    // Without a precision to_chars writes the shortest text that reads back as the same value. It
    // adds no terminating zero, hence the end pointer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ToText(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Apply(std::string_view pattern, std::span<const std::string> arguments)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        char c = pattern[i];
        // Tested before placeholders, so "{{0}}" gives "{0}".
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c)
        {
            out += c;
            ++i;
            continue;
        }
        // Takes a single digit: "{10}" is copied as it stands.
        if (c == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '0' && pattern[i + 1] <= '9' &&
            pattern[i + 2] == '}')
        {
            auto index = static_cast<std::size_t>(pattern[i + 1] - '0');
            if (index < arguments.size())
            {
                out += arguments[index];
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace Hearthly::Platform::FormatDetail
