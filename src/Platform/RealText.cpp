/*
 * Turns floats and doubles into text and back through one pair of templates. Writing lets to_chars
 * find the shortest digits, then Layout moves the decimal point by hand. Reading settles the three
 * words first, then gives the rest to the library and requires it to consume the whole text.
 */
#include "Platform/RealText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <version>

namespace Hearthly::Platform
{

namespace
{

// Lays out the shortest digits that to_chars found in scientific form ("d.ddde±XX").
std::string Layout(std::string_view scientific)
{
    std::string out;
    std::size_t i = 0;
    if (scientific[i] == '-')
    {
        out += '-';
        ++i;
    }
    std::string digits;
    for (; i < scientific.size() && scientific[i] != 'e'; ++i)
        if (scientific[i] != '.')
            digits += scientific[i];
    int exponent = 0;
    // from_chars does not accept a leading plus, so the one in "e+20" is stepped over; a minus is
    // left for it to read.
    std::from_chars(scientific.data() + i + 1 + (scientific[i + 1] == '+' ? 1 : 0),
                    scientific.data() + scientific.size(), exponent);

    if (exponent >= -4 && exponent < 15)
    {
        if (exponent < 0)
        {
            out += "0.";
            // 8.333334e-03 has exponent -3, so two zeros go before the digits: 0.008333334.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
            return out;
        }
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        // Too few digits to reach the decimal point: 1.5e+03 has digits "15" but needs four,
        // giving "1500.0". Otherwise the point falls inside or right after them, as in 1.2345e+02,
        // which becomes "123.45".
        if (digits.size() <= integerDigits)
        {
            out += digits;
            out.append(integerDigits - digits.size(), '0');
            out += ".0";
        }
        else
        {
            out.append(digits, 0, integerDigits);
            out += '.';
            out.append(digits, integerDigits);
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1)
    {
        out += '.';
        out.append(digits, 1);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    // The exponent has at least two digits, so -7 is written "E-07".
    if (magnitude < 10)
        out += '0';
    out += std::to_string(magnitude);
    return out;
}

template <typename T>
std::string Write(T value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    // Without a precision, to_chars gives the shortest digits for the type itself: 0.1f yields
    // 1e-01, not the longer digits of its double value. 64 characters are ample for either type.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return Layout(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

template <typename T>
std::optional<T> Read(std::string_view text)
{
    if (text == "NaN")
        return std::numeric_limits<T>::quiet_NaN();
    if (text == "Infinity" || text == "+Infinity")
        return std::numeric_limits<T>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<T>::infinity();
    if (text.starts_with('+'))
        text.remove_prefix(1);
    // The emptiness test must come before text[0] is read. A text that starts with a letter, such
    // as "inf", stops here, although the library would take it.
    if (text.empty() || !(text[0] == '-' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9')))
        return std::nullopt;
#if __cpp_lib_to_chars >= 201611L
    T value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Leftover characters, as in "1.5x", make the text invalid. A number out of range still
    // consumes all its characters, so it passes on to the range check below.
    if (result.ptr != text.data() + text.size())
        return std::nullopt;
#else
    // Without a floating-point from_chars (libc++ before 20, the browser build): strtod over the same
    // plain-decimal grammar, so hexadecimal and words stay refused.
    if (text.find_first_not_of("0123456789.-+eE") != std::string_view::npos)
        return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would be mistaken
    // for a new one.
    errno = 0;
    const double wide = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
    const T value = static_cast<T>(wide);
    struct
    {
        // ERANGE covers both ends of the range, and the size tells them apart: "1e400" comes back
        // huge and is refused, "1e-400" comes back as about zero and is kept.
        std::errc ec;
    } result{(errno == ERANGE || !std::isfinite(value)) && std::fabs(wide) > 1 ? std::errc::result_out_of_range
                                                                                 : std::errc()};
    if (result.ec == std::errc::result_out_of_range)
        return std::nullopt;
#endif
    if (result.ec == std::errc::result_out_of_range)
    {
        // from_chars refuses underflow too; strtod rounds it to zero or a subnormal as a reader should.
        const double wide = std::strtod(std::string(text).c_str(), nullptr);
        // As a float, "1e-50" narrows to 0 and is returned, while "1e50" narrows to infinity and
        // is refused.
        const T narrow = static_cast<T>(wide);
        if (!std::isfinite(narrow))
            return std::nullopt;
        return narrow;
    }
    if (result.ec != std::errc())
        return std::nullopt;
    return value;
}

} // namespace

std::string RealText::Float(float value)
{
    return Write(value);
}

std::string RealText::Double(double value)
{
    return Write(value);
}

std::optional<float> RealText::ParseFloat(std::string_view text)
{
    return Read<float>(text);
}

std::optional<double> RealText::ParseDouble(std::string_view text)
{
    return Read<double>(text);
}

} // namespace Hearthly::Platform
