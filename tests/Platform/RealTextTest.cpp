/*
 * Checks the conversion of floats and doubles to the shortest text that reads back to the same
 * number, and the parsing of that text. Fixed tables pin the format, and random bit patterns check
 * the round trip over the whole finite range. Parsing accepts more forms than writing produces,
 * but the entire text must be a number.
 */
#include "Platform/RealText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace Hearthly::Platform
{
namespace
{

TEST(RealTextTest, FloatsUseTheShortestTextWithAPointOrExponent)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // Plain notation always shows a point, so 5 becomes "5.0". The form changes between 1e14 and
    // 1e15 at the top and between 0.0001 and 0.00001 at the bottom. Exponents carry a sign and at
    // least two digits, as in "1E-05".
    const Case cases[] = {
        {5.0f, "5.0"},
        {0.5f, "0.5"},
        {1.0f / 120.0f, "0.008333334"},
        {0.1f, "0.1"},
        {-2.25f, "-2.25"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {100.0f, "100.0"},
        {1234567.0f, "1234567.0"},
        {16777216.0f, "16777216.0"},
        {1e14f, "100000000000000.0"},
        {1e15f, "1E+15"},
        {1e20f, "1E+20"},
        {-1.5e20f, "-1.5E+20"},
        {0.00001f, "1E-05"},
        {0.000123f, "0.000123"},
        {0.0001f, "0.0001"},
        {1.5e-7f, "1.5E-07"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RealText::Float(c.value), c.text);
        auto back = RealText::ParseFloat(c.text);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c.value);
        // -0.0 == 0.0 is true, so the comparison above cannot see a lost minus sign.
        EXPECT_EQ(std::signbit(*back), std::signbit(c.value));
    }
    // NaN is not equal to itself and would fail the table's equality check. The fallback of 0
    // makes a refused parse fail too.
    EXPECT_EQ(RealText::Float(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_TRUE(std::isnan(RealText::ParseFloat("NaN").value_or(0)));
}

TEST(RealTextTest, DoublesUseTheirOwnShortestDigits)
{
    EXPECT_EQ(RealText::Double(0.1), "0.1");
    // Widening 0.1f keeps the float's rounding error, and as a double it needs these extra digits.
    EXPECT_EQ(RealText::Double(0.1f), "0.10000000149011612");
    EXPECT_EQ(RealText::Double(5.0), "5.0");
    EXPECT_EQ(RealText::Double(123456789012345.6), "123456789012345.6");
    EXPECT_EQ(RealText::Double(1.2345678901234568e17), "1.2345678901234568E+17");
    EXPECT_EQ(RealText::Double(5e-324), "5E-324");
}

TEST(RealTextTest, EveryTextReadsBackToTheSameBits)
{
    std::mt19937 engine(5);
    std::uniform_int_distribution<uint32_t> floatBits;
    std::uniform_int_distribution<uint64_t> doubleBits;
    for (int i = 0; i < 20'000; ++i)
    {
        // Random bits reach very small and very large exponents evenly, unlike a uniform range of
        // values. Infinities and NaN are skipped.
        const float f = std::bit_cast<float>(floatBits(engine));
        const double d = std::bit_cast<double>(doubleBits(engine));
        if (std::isfinite(f))
        {
            const std::string text = RealText::Float(f);
            // Without a point or an exponent the text could be taken for an integer.
            ASSERT_NE(text.find_first_of(".E"), std::string::npos) << text;
            ASSERT_EQ(RealText::ParseFloat(text), f) << text;
        }
        if (std::isfinite(d))
        {
            const std::string text = RealText::Double(d);
            ASSERT_EQ(RealText::ParseDouble(text), d) << text;
        }
    }
}

TEST(RealTextTest, ParsingAcceptsOtherNumberFormsAndRejectsNonNumbers)
{
    EXPECT_EQ(RealText::ParseFloat("5"), 5.0f);
    EXPECT_EQ(RealText::ParseFloat("1e3"), 1000.0f);
    EXPECT_EQ(RealText::ParseFloat("+2.5"), 2.5f);
    EXPECT_EQ(RealText::ParseDouble("-0.125"), -0.125);
    // Too small for a float reads as zero, as any reader does; too large is refused.
    EXPECT_EQ(RealText::ParseFloat("1e-50"), 0.0f);
    // The largest float is about 3.4e38 and the largest double about 1.8e308, so both texts are
    // out of range.
    EXPECT_FALSE(RealText::ParseFloat("1e39"));
    EXPECT_FALSE(RealText::ParseDouble("1e400"));
    for (const char* text : {"", " 1.0", "1.0 ", "1.0f", "abc", "1,5", "--1", "0x10", "."})
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(RealText::ParseFloat(text));
        EXPECT_FALSE(RealText::ParseDouble(text));
    }
}

} // namespace
} // namespace Hearthly::Platform
