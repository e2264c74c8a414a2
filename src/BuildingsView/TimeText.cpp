/*
 * Formats second counts as clock text in a fixed buffer. Each setter resets the length and then
 * appends, so the old text is replaced.
 */
#include "BuildingsView/TimeText.h"

#include <algorithm>
#include <charconv>

namespace Hearthly::Merge
{

void TimeText::Append2(int64_t value)
{
    _text[_length++] = static_cast<char>('0' + (value / 10) % 10);
    _text[_length++] = static_cast<char>('0' + value % 10);
}

void TimeText::SetSpan(int64_t seconds)
{
    seconds = std::max<int64_t>(0, seconds);
    _length = 0;
    // 90061 seconds give "1.01:01:01"; below a day the prefix is left out.
    const int64_t days = seconds / 86400;
    if (days > 0)
    {
        auto [end, ec] = std::to_chars(_text.data(), _text.data() + 20, days);
        _length = ec == std::errc() ? static_cast<size_t>(end - _text.data()) : 0;
        _text[_length++] = '.';
    }
    Append2((seconds / 3600) % 24);
    _text[_length++] = ':';
    Append2((seconds / 60) % 60);
    _text[_length++] = ':';
    Append2(seconds % 60);
}

void TimeText::SetMinutesSeconds(int64_t seconds)
{
    seconds = std::max<int64_t>(0, seconds);
    _length = 0;
    // 3725 seconds give "02:05", and negative input gives "00:00".
    Append2((seconds / 60) % 60);
    _text[_length++] = ':';
    Append2(seconds % 60);
}

} // namespace Hearthly::Merge
