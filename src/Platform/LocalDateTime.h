#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace Hearthly::Platform
{

// A clock reading with the UTC offset it was read at: ticks of 100 ns since
// 0001-01-01T00:00:00 of that local clock, plus the offset in minutes. A value may have no
// offset (the minimum date, or text written without one); it is then written back without one.
//
// Text form (saved records): "yyyy-MM-ddTHH:mm:ss", up to seven fractional digits without
// trailing zeros (no point when the fraction is zero), then the offset "+02:00" when there is one:
//   "2024-03-05T14:07:09.25+01:00", "0001-01-01T00:00:00".
// Script form (storehouse record): "new Date(n)", n = milliseconds since 1970-01-01 UTC.
//
// Nothing here throws; values outside years 1..9999 are clamped to them.
class LocalDateTime
{
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86'400;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int MaxOffsetMinutes = 14 * 60;

    // The minimum date, no offset.
    constexpr LocalDateTime() = default;

    static LocalDateTime MinValue() { return LocalDateTime(); }
    // The machine's local time with its current UTC offset.
    static LocalDateTime Now();

    // Calendar parts; nullopt for an impossible date or time (Feb 30th, hour 24, offset past 14:00).
    static std::optional<LocalDateTime> FromParts(int year, int month, int day, int hour, int minute,
                                                  int second, int64_t fractionTicks = 0,
                                                  std::optional<int> offsetMinutes = 0);
    static LocalDateTime FromTicks(int64_t ticks, std::optional<int> offsetMinutes);
    // The instant n ms after 1970-01-01 UTC, read at the given offset.
    static LocalDateTime FromUnixMilliseconds(int64_t milliseconds, int offsetMinutes = 0);

    int64_t Ticks() const { return _ticks; }
    bool HasOffset() const { return _hasOffset; }
    int OffsetMinutes() const { return _offsetMinutes; }
    // The same instant on the UTC clock (a value without offset counts as UTC).
    int64_t UtcTicks() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int64_t FractionTicks() const { return _ticks % TicksPerSecond; }

    // Milliseconds since 1970-01-01 UTC of this instant, rounded down.
    int64_t ToUnixMilliseconds() const;

    LocalDateTime AddTicks(int64_t ticks) const;
    LocalDateTime AddMilliseconds(int64_t milliseconds) const;
    LocalDateTime AddSeconds(double seconds) const;
    // The same instant read at another offset.
    LocalDateTime ToOffset(int offsetMinutes) const;
    // The same instant read at the machine's offset for that instant.
    LocalDateTime ToLocalTime() const;

    std::string ToIsoString() const;
    // Strict: the whole text must be a date-time as written by ToIsoString (a trailing "Z" is read
    // as +00:00). On failure returns nullopt and, when asked, the reason.
    static std::optional<LocalDateTime> ParseIso(std::string_view text, std::string* error = nullptr);

    std::string ToScriptDate() const;
    static std::optional<LocalDateTime> ParseScriptDate(std::string_view text, std::string* error = nullptr);

    // Same clock reading and same offset.
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;

    // Whole seconds from `earlier` to `later`: the floor of the real difference between the
    // two instants. When either has no offset the two clock readings are compared directly.
    friend int64_t operator-(const LocalDateTime& later, const LocalDateTime& earlier);

private:
    LocalDateTime(int64_t ticks, int offsetMinutes, bool hasOffset)
        : _ticks(ticks), _offsetMinutes(offsetMinutes), _hasOffset(hasOffset)
    {
    }

    int64_t _ticks = 0;
    int _offsetMinutes = 0;
    bool _hasOffset = false;
};

std::ostream& operator<<(std::ostream& out, const LocalDateTime& value);

} // namespace Hearthly::Platform
