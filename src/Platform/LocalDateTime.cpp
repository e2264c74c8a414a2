/*
 * Converts between calendar parts, counts of 100 ns ticks, Unix milliseconds and two text forms. A
 * value holds the ticks of its own local clock plus an offset, so work on instants goes through
 * UtcTicks, which takes the offset away, and FromTicks brings a shifted count back into range.
 * ParseIso walks a cursor over the text, gathers the numbers and leaves most range checks to
 * FromParts. The calendar functions count whole days from 1970-01-01, and DaysFrom0001To1970 moves
 * that count to the tick origin.
 */
#include "Platform/LocalDateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <ostream>

namespace Hearthly::Platform
{

namespace
{

// Times TicksPerDay this equals UnixEpochTicks; the two must agree, or dates and Unix times drift
// apart.
constexpr int64_t DaysFrom0001To1970 = 719'162;

// Rounds toward minus infinity, where plain division rounds toward zero: FloorDiv(-1, 1000) is -1,
// not 0. Times before 1970 need this. The divisor must not be zero.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t year, int month, int day)
{
    // Years are counted from March, so the leap day falls at the very end and one formula fits all
    // month starts. January and February therefore belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // 1 March is day 0 and 1 January is day 306: (153 * 10 + 2) / 5 + 1 - 1.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the era is 4 and dayOfEra is 135,080, so 584,388 + 135,080 - 719,468 gives 0.
    return era * 146'097 + dayOfEra - 719'468;
}

struct Civil
{
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras of 146,097 days.
Civil CivilFromDays(int64_t days)
{
    days += 719'468;
    const int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const int64_t dayOfEra = days - era * 146'097;
    // The terms take out the leap days before dividing by 365. Without them the last days of a
    // long run of years would be counted into the next year.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Month indexes 10 and 11 are January and February, which belong to the following calendar
    // year. Day 0 gives yearOfEra 369 in era 4 and month 1, so 369 + 1600 + 1 = 1970.
    return {static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table; FromParts tests that first.
int DaysInMonth(int year, int month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

// Plain division is enough here, because stored ticks are kept from 0 to MaxTicks and so are not
// negative.
Civil CivilOf(int64_t ticks)
{
    return CivilFromDays(ticks / LocalDateTime::TicksPerDay - DaysFrom0001To1970);
}

int64_t ClampTicks(int64_t ticks)
{
    return std::clamp<int64_t>(ticks, 0, LocalDateTime::MaxTicks);
}

// The machine's UTC offset, in minutes, at the instant `utcSeconds` after 1970-01-01 UTC.
int MachineOffsetMinutes(int64_t utcSeconds)
{
    std::time_t seconds = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    // A time the C library can not break down is read as UTC.
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    // tm_gmtoff is in seconds east of UTC and includes daylight saving, so 7200 becomes 120. Odd
    // seconds are dropped.
    return std::clamp(static_cast<int>(local.tm_gmtoff / 60), -LocalDateTime::MaxOffsetMinutes,
                      LocalDateTime::MaxOffsetMinutes);
}

// Pads with leading zeros but does not cut longer numbers: 5 at width 2 is "05". The value must
// not be negative, or the zeros would come before the sign.
void AppendDigits(std::string& out, int64_t value, int width)
{
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// A small cursor over the text being parsed.
class Reader
{
public:
    explicit Reader(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _position >= _text.size(); }
    std::size_t Position() const { return _position; }
    // A NUL in the text looks the same as the end, so callers that must tell them apart also ask
    // AtEnd.
    char Peek() const { return AtEnd() ? '\0' : _text[_position]; }

    // Moves on only when the character matches, so a failed Take leaves the position at the
    // offending character for the error message.
    bool Take(char expected)
    {
        if (Peek() != expected || AtEnd())
            return false;
        ++_position;
        return true;
    }

    // Exactly `count` decimal digits.
    bool Digits(int count, int& value)
    {
        // On failure the digits already read stay consumed and value holds only a part, so the
        // caller must give up.
        value = 0;
        for (int i = 0; i < count; ++i)
        {
            char c = Peek();
            if (AtEnd() || c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
            ++_position;
        }
        return true;
    }

private:
    std::string_view _text;
    std::size_t _position = 0;
};

// Returns nullopt so that a parser can report and leave in one statement.
std::optional<LocalDateTime> Fail(std::string* error, std::string_view text, const std::string& reason)
{
    if (error != nullptr)
        *error = "'" + std::string(text) + "' is not a date-time: " + reason;
    return std::nullopt;
}

} // namespace

LocalDateTime LocalDateTime::Now()
{
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, TicksPerSecond>>;
    const int64_t sinceEpoch =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The offset is looked up for this very instant, so it follows daylight saving.
    const int offset = MachineOffsetMinutes(FloorDiv(sinceEpoch, TicksPerSecond));
    return FromTicks(UnixEpochTicks + sinceEpoch + offset * 60 * TicksPerSecond, offset);
}

std::optional<LocalDateTime> LocalDateTime::FromParts(int year, int month, int day, int hour, int minute,
                                                      int second, int64_t fractionTicks,
                                                      std::optional<int> offsetMinutes)
{
    // The order matters: the month is checked before DaysInMonth uses it as an index. The year
    // limits keep the resulting ticks within 0 to MaxTicks, so no clamp is needed below.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || fractionTicks < 0 ||
        fractionTicks >= TicksPerSecond)
        return std::nullopt;
    if (offsetMinutes && std::abs(*offsetMinutes) > MaxOffsetMinutes)
        return std::nullopt;
    const int64_t days = DaysFromCivil(year, month, day) + DaysFrom0001To1970;
    const int64_t ticks =
        days * TicksPerDay + ((hour * 60 + minute) * 60 + second) * TicksPerSecond + fractionTicks;
    // A missing offset is stored as 0 with the flag off. Equality compares the flag too, so such a
    // value differs from the same reading at +00:00.
    return LocalDateTime(ticks, offsetMinutes.value_or(0), offsetMinutes.has_value());
}

// Out-of-range ticks and offsets are clamped here, where FromParts refuses them.
LocalDateTime LocalDateTime::FromTicks(int64_t ticks, std::optional<int> offsetMinutes)
{
    const int offset = std::clamp(offsetMinutes.value_or(0), -MaxOffsetMinutes, MaxOffsetMinutes);
    return LocalDateTime(ClampTicks(ticks), offset, offsetMinutes.has_value());
}

LocalDateTime LocalDateTime::FromUnixMilliseconds(int64_t milliseconds, int offsetMinutes)
{
    // Clamp before multiplying so that huge inputs cannot overflow.
    constexpr int64_t Lowest = -UnixEpochTicks / TicksPerMillisecond - 1;
    constexpr int64_t Highest = (MaxTicks - UnixEpochTicks) / TicksPerMillisecond + 1;
    milliseconds = std::clamp(milliseconds, Lowest, Highest);
    const int offset = std::clamp(offsetMinutes, -MaxOffsetMinutes, MaxOffsetMinutes);
    return FromTicks(UnixEpochTicks + milliseconds * TicksPerMillisecond + offset * 60 * TicksPerSecond, offset);
}

// The result can leave the valid range near its ends: 0001-01-01T00:00:00+02:00 gives
// -72,000,000,000.
int64_t LocalDateTime::UtcTicks() const
{
    return _ticks - int64_t{_offsetMinutes} * 60 * TicksPerSecond;
}

int LocalDateTime::Year() const
{
    return CivilOf(_ticks).year;
}

int LocalDateTime::Month() const
{
    return CivilOf(_ticks).month;
}

int LocalDateTime::Day() const
{
    return CivilOf(_ticks).day;
}

int LocalDateTime::Hour() const
{
    return static_cast<int>(_ticks % TicksPerDay / (3600 * TicksPerSecond));
}

int LocalDateTime::Minute() const
{
    return static_cast<int>(_ticks % (3600 * TicksPerSecond) / (60 * TicksPerSecond));
}

int LocalDateTime::Second() const
{
    return static_cast<int>(_ticks % (60 * TicksPerSecond) / TicksPerSecond);
}

int64_t LocalDateTime::ToUnixMilliseconds() const
{
    // One tick before 1970 gives -1, not 0.
    return FloorDiv(UtcTicks() - UnixEpochTicks, TicksPerMillisecond);
}

LocalDateTime LocalDateTime::AddTicks(int64_t ticks) const
{
    // Saturate instead of overflowing; the result is clamped to the valid years anyway.
    int64_t sum = 0;
    if (__builtin_add_overflow(_ticks, ticks, &sum))
        sum = ticks < 0 ? 0 : MaxTicks;
    // The offset is kept as it is, even when the sum crosses a daylight saving change.
    return LocalDateTime(ClampTicks(sum), _offsetMinutes, _hasOffset);
}

LocalDateTime LocalDateTime::AddMilliseconds(int64_t milliseconds) const
{
    // The limit spans the whole range of years, so a clamped step still reaches either end, and
    // its product with TicksPerMillisecond fits in 64 bits.
    constexpr int64_t Limit = MaxTicks / TicksPerMillisecond + 1;
    return AddTicks(std::clamp(milliseconds, -Limit, Limit) * TicksPerMillisecond);
}

LocalDateTime LocalDateTime::AddSeconds(double seconds) const
{
    // NaN passes through clamp, and converting it to an integer is undefined, so it must be caught
    // first.
    if (std::isnan(seconds))
        return *this;
    constexpr double Limit = static_cast<double>(MaxTicks / TicksPerSecond + 1);
    seconds = std::clamp(seconds, -Limit, Limit);
    // Whole and fractional parts apart, so that large values keep their tick precision.
    const double whole = std::trunc(seconds);
    // Both parts carry the sign: -1.25 splits into -1 second and -2,500,000 ticks.
    const int64_t fraction = std::llround((seconds - whole) * TicksPerSecond);
    return AddTicks(static_cast<int64_t>(whole) * TicksPerSecond + fraction);
}

// 12:00+00:00 moved to 120 reads 14:00+02:00. A value without an offset is taken as UTC and gains
// one. At the ends of the range the reading is clamped.
LocalDateTime LocalDateTime::ToOffset(int offsetMinutes) const
{
    const int offset = std::clamp(offsetMinutes, -MaxOffsetMinutes, MaxOffsetMinutes);
    return FromTicks(UtcTicks() + int64_t{offset} * 60 * TicksPerSecond, offset);
}

LocalDateTime LocalDateTime::ToLocalTime() const
{
    return ToOffset(MachineOffsetMinutes(FloorDiv(UtcTicks() - UnixEpochTicks, TicksPerSecond)));
}

std::string LocalDateTime::ToIsoString() const
{
    const Civil date = CivilOf(_ticks);
    std::string out;
    // The longest form has 19 characters for date and time, 8 for the fraction and 6 for the
    // offset.
    out.reserve(33);
    AppendDigits(out, date.year, 4);
    out += '-';
    AppendDigits(out, date.month, 2);
    out += '-';
    AppendDigits(out, date.day, 2);
    out += 'T';
    AppendDigits(out, Hour(), 2);
    out += ':';
    AppendDigits(out, Minute(), 2);
    out += ':';
    AppendDigits(out, Second(), 2);
    if (int64_t fraction = FractionTicks(); fraction != 0)
    {
        std::string digits;
        // Leading zeros are added before trailing ones are cut: 500,000 ticks become "0500000",
        // then "05". Unpadded they would read as half a second.
        AppendDigits(digits, fraction, 7);
        digits.erase(digits.find_last_not_of('0') + 1);
        out += '.';
        out += digits;
    }
    if (_hasOffset)
    {
        // The sign is written apart from the hours, because -30 / 60 is 0 and would lose it; -30
        // gives "-00:30".
        const int magnitude = std::abs(_offsetMinutes);
        out += _offsetMinutes < 0 ? '-' : '+';
        AppendDigits(out, magnitude / 60, 2);
        out += ':';
        AppendDigits(out, magnitude % 60, 2);
    }
    return out;
}

std::optional<LocalDateTime> LocalDateTime::ParseIso(std::string_view text, std::string* error)
{
    Reader reader(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The chain stops at the first mismatch, so the position names it: "2024-3-05" fails at
    // character 7, where the second month digit should be.
    if (!reader.Digits(4, year) || !reader.Take('-') || !reader.Digits(2, month) || !reader.Take('-') ||
        !reader.Digits(2, day) || !reader.Take('T') || !reader.Digits(2, hour) || !reader.Take(':') ||
        !reader.Digits(2, minute) || !reader.Take(':') || !reader.Digits(2, second))
        return Fail(error, text, "expected yyyy-MM-ddTHH:mm:ss at character " +
                                     std::to_string(reader.Position() + 1));
    int64_t fraction = 0;
    if (reader.Take('.'))
    {
        int count = 0;
        int digit = 0;
        while (!reader.AtEnd() && reader.Peek() >= '0' && reader.Peek() <= '9')
        {
            // An eighth digit is finer than a tick and is refused, not rounded.
            if (++count > 7)
                return Fail(error, text, "more than seven fractional digits");
            reader.Digits(1, digit);
            fraction = fraction * 10 + digit;
        }
        if (count == 0)
            return Fail(error, text, "expected fractional digits after the point");
        // Scales the digits read to ticks: ".25" is 25, then five more zeros make 2,500,000.
        for (int i = count; i < 7; ++i)
            fraction *= 10;
    }
    // Stays empty when the text has no offset, so that the value is written back without one.
    std::optional<int> offset;
    if (reader.Take('Z'))
        offset = 0;
    else if (reader.Peek() == '+' || reader.Peek() == '-')
    {
        const bool negative = reader.Peek() == '-';
        reader.Take(reader.Peek());
        int offsetHours = 0, offsetMinutes = 0;
        if (!reader.Digits(2, offsetHours) || !reader.Take(':') || !reader.Digits(2, offsetMinutes))
            return Fail(error, text, "expected an offset +HH:mm at character " +
                                         std::to_string(reader.Position() + 1));
        // Minutes need their own check, since "+01:75" would otherwise pass as 135 minutes.
        // Offsets beyond 14:00 are left to FromParts.
        if (offsetMinutes > 59)
            return Fail(error, text, "offset minutes out of range");
        offset = (negative ? -1 : 1) * (offsetHours * 60 + offsetMinutes);
    }
    if (!reader.AtEnd())
        return Fail(error, text, "unexpected text at character " + std::to_string(reader.Position() + 1));
    auto value = FromParts(year, month, day, hour, minute, second, fraction, offset);
    if (!value)
        return Fail(error, text, "no such date, time or offset");
    return value;
}

std::string LocalDateTime::ToScriptDate() const
{
    // The offset and any ticks below a millisecond are not written, so reading the text back can
    // give a different clock reading.
    return "new Date(" + std::to_string(ToUnixMilliseconds()) + ")";
}

std::optional<LocalDateTime> LocalDateTime::ParseScriptDate(std::string_view text, std::string* error)
{
    constexpr std::string_view Prefix = "new Date(";
    // The prefix ends in "(", so a text that passes both tests has a separate closing bracket and
    // the length below can not go negative.
    if (!text.starts_with(Prefix) || !text.ends_with(")"))
        return Fail(error, text, "expected new Date(milliseconds)");
    std::string_view number = text.substr(Prefix.size(), text.size() - Prefix.size() - 1);
    const bool negative = number.starts_with('-');
    if (negative)
        number.remove_prefix(1);
    if (number.empty() || number.size() > 15 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return Fail(error, text, "expected new Date(milliseconds)");
    int64_t milliseconds = 0;
    for (char c : number)
        milliseconds = milliseconds * 10 + (c - '0');
    if (negative)
        milliseconds = -milliseconds;
    const int64_t ticks = UnixEpochTicks + milliseconds * TicksPerMillisecond;
    if (ticks < 0 || ticks > MaxTicks)
        return Fail(error, text, "outside the years 1 to 9999");
    // Times this game records are local: read the instant at the machine's offset.
    return FromTicks(ticks, 0).ToLocalTime();
}

int64_t operator-(const LocalDateTime& later, const LocalDateTime& earlier)
{
    // With offsets on both sides 12:00+02:00 minus 11:00+01:00 is 0.
    const int64_t ticks = later._hasOffset && earlier._hasOffset ? later.UtcTicks() - earlier.UtcTicks()
                                                                   : later._ticks - earlier._ticks;
    // Half a second backwards gives -1 and half a second forwards 0, so swapping the operands does
    // not just change the sign.
    return FloorDiv(ticks, LocalDateTime::TicksPerSecond);
}

std::ostream& operator<<(std::ostream& out, const LocalDateTime& value)
{
    return out << value.ToIsoString();
}

} // namespace Hearthly::Platform
