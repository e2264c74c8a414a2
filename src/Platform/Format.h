#pragma once

#include <concepts>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Hearthly::Platform
{

namespace FormatDetail
{

template <typename T>
concept Streamable = requires(std::ostream& out, const T& value) { out << value; };

std::string ToText(bool value);
std::string ToText(char value);
std::string ToText(float value);
std::string ToText(double value);

template <typename T>
std::string ToText(const T& value)
{
    if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return std::string(std::string_view(value));
    else if constexpr (std::is_integral_v<T>)
        return std::to_string(value);
    else if constexpr (std::is_enum_v<T> && !Streamable<T>)
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    else
    {
        static_assert(Streamable<T>, "Format needs a value that can be written to a stream");
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

std::string Apply(std::string_view pattern, std::span<const std::string> arguments);

} // namespace FormatDetail

// Fills the placeholders {0}..{9} of a fixed text: Format("Can not find config for {0}", id).
// "{{" and "}}" stand for single braces. A placeholder without an argument is kept as written,
// so a wrong call shows up in the log instead of crashing. Reals use their shortest text.
template <typename... Args>
std::string Format(std::string_view pattern, const Args&... arguments)
{
    const std::string texts[sizeof...(Args) + 1] = {FormatDetail::ToText(arguments)..., std::string()};
    return FormatDetail::Apply(pattern, std::span<const std::string>(texts, sizeof...(Args)));
}

} // namespace Hearthly::Platform
