#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Hearthly::Merge
{

// A time written into a fixed buffer, so the every-frame labels of the houses allocate nothing.
class TimeText
{
public:
    // "hh:mm:ss", with "d." in front from a day on (the time-span form of the house panel).
    void SetSpan(int64_t seconds);
    // "mm:ss" of the minutes and seconds components (hours dropped).
    void SetMinutesSeconds(int64_t seconds);
    void Clear() { _length = 0; }

    std::string_view View() const { return {_text.data(), _length}; }
    bool Empty() const { return _length == 0; }

private:
    void Append2(int64_t value);
    std::array<char, 32> _text{};
    size_t _length = 0;
};

} // namespace Hearthly::Merge
