/*
 * Checks a date-time value that holds clock ticks and an optional UTC offset in minutes. Expected
 * values are built from calendar parts through one helper, then compared with the ISO text, the
 * script date text, the Unix milliseconds or the result of date arithmetic. Where a format can be
 * read back, the written text is parsed again, so writer and reader are held to each other as well
 * as to fixed strings. Apart from the cases that use the machine's clock or zone, the inputs are
 * constants.
 */
#include "Platform/LocalDateTime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Hearthly::Platform
{
namespace
{

// Builds an expected value and fails the test if the parts are refused. EXPECT is used because the
// ASSERT macros return without a value and so need a void function; the default date then stands
// in and the test runs on. The fraction counts units of 100 ns, so 2'500'000 is a quarter second.
// The offset is in minutes and defaults to 0, which is UTC; std::nullopt means no offset at all.
LocalDateTime At(int year, int month, int day, int hour, int minute, int second, int64_t fraction = 0,
                 std::optional<int> offset = 0)
{
    auto value = LocalDateTime::FromParts(year, month, day, hour, minute, second, fraction, offset);
    EXPECT_TRUE(value.has_value());
    return value.value_or(LocalDateTime());
}

TEST(LocalDateTimeTest, MinimumDateIsWrittenWithoutFractionOrOffset)
{
    EXPECT_EQ(LocalDateTime::MinValue().ToIsoString(), "0001-01-01T00:00:00");
    EXPECT_EQ(LocalDateTime().Ticks(), 0);
    EXPECT_FALSE(LocalDateTime::MinValue().HasOffset());

    auto parsed = LocalDateTime::ParseIso("0001-01-01T00:00:00");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, LocalDateTime::MinValue());
}

TEST(LocalDateTimeTest, WritesTheIsoFormTrimmingTheFraction)
{
    struct Case
    {
        LocalDateTime value;
        const char* text;
    };
    // Trailing zeros of the fraction are dropped: 2'500'000 gives ".25", while 1 needs all seven
    // digits, ".0000001". A zero fraction drops the point too. Offset 0 is written as "+00:00",
    // but a missing offset writes nothing. -330 minutes becomes "-05:30", so the sign covers hours
    // and minutes together.
    const Case cases[] = {
        {At(2024, 3, 5, 14, 7, 9, 0, 60), "2024-03-05T14:07:09+01:00"},
        {At(2024, 3, 5, 14, 7, 9, 2'500'000, 60), "2024-03-05T14:07:09.25+01:00"},
        {At(2024, 3, 5, 14, 7, 9, 1, 0), "2024-03-05T14:07:09.0000001+00:00"},
        {At(2024, 3, 5, 14, 7, 9, 1'234'567, -330), "2024-03-05T14:07:09.1234567-05:30"},
        {At(2024, 2, 29, 23, 59, 59, 9'999'999, 840), "2024-02-29T23:59:59.9999999+14:00"},
        {At(9999, 12, 31, 23, 59, 59, 0, -720), "9999-12-31T23:59:59-12:00"},
        {At(1970, 1, 1, 0, 0, 0, 0, std::nullopt), "1970-01-01T00:00:00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.ToIsoString(), c.text);
        auto parsed = LocalDateTime::ParseIso(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, c.value);
    }
}

TEST(LocalDateTimeTest, ReadsUntrimmedFractionsAndUtcMarker)
{
    // Reading is more lenient than writing: zeros that the writer would trim are accepted, and "Z"
    // is taken as offset 0, which is then written as "+00:00".
    EXPECT_EQ(LocalDateTime::ParseIso("2024-03-05T14:07:09.2500000+01:00"), At(2024, 3, 5, 14, 7, 9, 2'500'000, 60));
    EXPECT_EQ(LocalDateTime::ParseIso("2024-03-05T14:07:09.0+01:00"), At(2024, 3, 5, 14, 7, 9, 0, 60));
    auto utc = LocalDateTime::ParseIso("2024-03-05T14:07:09Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->ToIsoString(), "2024-03-05T14:07:09+00:00");
}

TEST(LocalDateTimeTest, RejectsMalformedText)
{
    // Each entry breaks one rule: missing or wrongly separated parts, a point without digits, more
    // than seven fraction digits, an incomplete offset, an offset beyond the 14 hours accepted
    // above, trailing space, or a part outside its calendar range. 2023 has no 29 February, and
    // second 60 is refused.
    const char* cases[] = {
        "",
        "2024-03-05",
        "2024-03-05 14:07:09+01:00",
        "2024-3-05T14:07:09+01:00",
        "2024-03-05T14:07:09.+01:00",
        "2024-03-05T14:07:09.12345678+01:00",
        "2024-03-05T14:07:09+0100",
        "2024-03-05T14:07:09+01",
        "2024-03-05T14:07:09+15:00",
        "2024-03-05T14:07:09+01:60",
        "2024-03-05T14:07:09+01:00 ",
        "2023-02-29T00:00:00",
        "2024-13-01T00:00:00",
        "2024-00-01T00:00:00",
        "0000-01-01T00:00:00",
        "2024-01-01T24:00:00",
        "2024-01-01T23:60:00",
        "2024-01-01T23:59:60",
        "x024-01-01T00:00:00",
    };
    for (const char* text : cases)
    {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(LocalDateTime::ParseIso(text, &error));
        EXPECT_NE(error.find("is not a date-time"), std::string::npos) << error;
    }
}

TEST(LocalDateTimeTest, CalendarPartsRoundTripOverManyDays)
{
    // Every 97 hours across four centuries catches leap-year and month-end slips.
    LocalDateTime value = At(1899, 12, 31, 5, 0, 0, 0, 0);
    // 97 hours is four days and one hour, so the hour of day shifts as well. 40,000 steps run from
    // the end of 1899 into 2342, passing 2000, which is a leap year, and 1900, 2100, 2200 and
    // 2300, which are not. ASSERT stops at the first bad date instead of reporting thousands.
    for (int i = 0; i < 40'000; ++i)
    {
        auto again = LocalDateTime::FromParts(value.Year(), value.Month(), value.Day(), value.Hour(),
                                              value.Minute(), value.Second(), value.FractionTicks(), 0);
        ASSERT_TRUE(again) << value;
        ASSERT_EQ(*again, value);
        ASSERT_EQ(LocalDateTime::ParseIso(value.ToIsoString()), value);
        value = value.AddSeconds(97 * 3600);
    }
}

TEST(LocalDateTimeTest, SubtractionGivesWholeSecondsBetweenInstants)
{
    const LocalDateTime base = At(2024, 6, 1, 12, 0, 0, 0, 120);
    struct Case
    {
        const char* name;
        LocalDateTime later;
        int64_t seconds;
    };
    // Differences round down, not towards zero: 999 ms gives 0, but -500 ms gives -1. The base is
    // 12:00 at +02:00, which is 10:00 UTC, so 12:00 UTC lies 7200 seconds later and 10:00 UTC is
    // the same instant.
    const Case cases[] = {
        {"same instant", base, 0},
        {"a fraction below one second", base.AddMilliseconds(999), 0},
        {"one and a half seconds", base.AddMilliseconds(1500), 1},
        {"half a second earlier rounds down", base.AddMilliseconds(-500), -1},
        {"one day", base.AddSeconds(86'400), 86'400},
        {"same clock reading, other zone", At(2024, 6, 1, 12, 0, 0, 0, 0), 7200},
        {"same instant, other zone", At(2024, 6, 1, 10, 0, 0, 0, 0), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.later - base, c.seconds);
    }
    // Without an offset the clock readings are compared.
    EXPECT_EQ(At(2024, 6, 1, 12, 0, 5, 0, 0) - At(2024, 6, 1, 12, 0, 0, 0, std::nullopt), 5);
    // The total is 739,037.5 days. The half day is the base's 12:00 clock reading; going through
    // UTC would give 7200 seconds less.
    EXPECT_EQ(base - LocalDateTime::MinValue(), 63'852'840'000);
}

TEST(LocalDateTimeTest, AddingKeepsTheOffsetAndClampsToTheValidYears)
{
    const LocalDateTime base = At(2024, 12, 31, 23, 59, 30, 0, -60);
    EXPECT_EQ(base.AddSeconds(45).ToIsoString(), "2025-01-01T00:00:15-01:00");
    EXPECT_EQ(base.AddSeconds(0.25).ToIsoString(), "2024-12-31T23:59:30.25-01:00");
    // Half a second more than a day is taken off, so 23:59:30 becomes 23:59:29.5 on the day
    // before.
    EXPECT_EQ(base.AddSeconds(-86'400.5).ToIsoString(), "2024-12-30T23:59:29.5-01:00");
    EXPECT_EQ(base.AddMilliseconds(-30'000).ToIsoString(), "2024-12-31T23:59:00-01:00");

    // Out-of-range sums stop at the first or last valid tick. The int64_t limits matter because
    // adding them to the ticks, or scaling milliseconds to ticks, would overflow plain 64-bit
    // arithmetic.
    EXPECT_EQ(base.AddSeconds(-1e300).Ticks(), 0);
    EXPECT_EQ(base.AddSeconds(1e300).Ticks(), LocalDateTime::MaxTicks);
    EXPECT_EQ(base.AddTicks(std::numeric_limits<int64_t>::max()).Ticks(), LocalDateTime::MaxTicks);
    EXPECT_EQ(base.AddMilliseconds(std::numeric_limits<int64_t>::min()).Ticks(), 0);
    // NaN compares false with every bound, so clamping alone would not catch it; the value must
    // come back unchanged.
    EXPECT_EQ(base.AddSeconds(std::nan("")), base);
}

TEST(LocalDateTimeTest, ScriptDateFormCountsMillisecondsOfTheUtcInstant)
{
    // 2024-03-05T14:07:09.25+01:00 is 13:07:09.25 UTC.
    const LocalDateTime value = At(2024, 3, 5, 14, 7, 9, 2'500'000, 60);
    EXPECT_EQ(value.ToUnixMilliseconds(), 1'709'644'029'250);
    EXPECT_EQ(value.ToScriptDate(), "new Date(1709644029250)");
    EXPECT_EQ(At(1970, 1, 1, 0, 0, 0, 0, 0).ToScriptDate(), "new Date(0)");
    // This is one tick before the epoch. Rounding down gives -1 ms, where truncation would give 0.
    EXPECT_EQ(At(1969, 12, 31, 23, 59, 59, 9'999'999, 0).ToScriptDate(), "new Date(-1)");

    auto parsed = LocalDateTime::ParseScriptDate("new Date(1709644029250)");
    ASSERT_TRUE(parsed);
    // The script form carries no offset, so instants are compared here, not whole values.
    EXPECT_EQ(parsed->UtcTicks(), value.UtcTicks());
    EXPECT_EQ(*parsed - value, 0);

    EXPECT_EQ(LocalDateTime::FromUnixMilliseconds(1'709'644'029'250, 60), value);
}

TEST(LocalDateTimeTest, ScriptDateRejectsMalformedText)
{
    // The last entry is the first millisecond of the year 10000, just past the valid years.
    for (const char* text : {"", "new Date()", "new Date(12", "new Date(1.5)", "new Date(+5)", "Date(5)",
                             "new Date(-)", "new Date(999999999999999999)", "new Date(253402300800000)"})
    {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(LocalDateTime::ParseScriptDate(text, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(LocalDateTimeTest, OffsetConversionsKeepTheInstant)
{
    const LocalDateTime value = At(2024, 3, 5, 0, 30, 0, 0, 60);
    const LocalDateTime utc = value.ToOffset(0);
    // 00:30 at +01:00 is 23:30 UTC on the previous day, so the conversion has to change the date
    // too.
    EXPECT_EQ(utc.ToIsoString(), "2024-03-04T23:30:00+00:00");
    EXPECT_EQ(utc - value, 0);
    // The machine's zone is unknown here, so just the instant and the presence of an offset can be
    // checked.
    EXPECT_EQ(value.ToLocalTime() - value, 0);
    EXPECT_TRUE(value.ToLocalTime().HasOffset());
}

TEST(LocalDateTimeTest, NowCarriesTheMachineOffset)
{
    const LocalDateTime now = LocalDateTime::Now();
    EXPECT_TRUE(now.HasOffset());
    EXPECT_GE(now.Year(), 2024);
    EXPECT_EQ(now.ToLocalTime(), now);
}

} // namespace
} // namespace Hearthly::Platform
