#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Hearthly::Platform
{

// Real numbers as saved records write them: the shortest text that reads back to the same
// value, always with a decimal point or an exponent: "5.0", "0.5", "0.008333334", "-0.0",
// "1E+20", "1.5E-07". Plain decimals are used for exponents -4..14, the "E" form outside.
// Not-a-number and infinities are "NaN", "Infinity" and "-Infinity".
class RealText
{
public:
    static std::string Float(float value);
    static std::string Double(double value);

    // The whole text must be a number (or one of the three words); nullopt otherwise.
    // Values too small for the type read as zero; values too large are rejected.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
};

} // namespace Hearthly::Platform
