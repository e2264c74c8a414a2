#pragma once

#include <cstdint>

namespace Hearthly::Merge
{

// Something that counts a timer down and can be finished early for gems; the interface drives every
// countdown through it.
class IElementWithTimer
{
public:
    virtual ~IElementWithTimer() = default;
    // Seconds left on the timer.
    virtual int32_t RemainUpgradeTime() const = 0;
    // Gems an immediate finish costs now.
    virtual int32_t SpeedupPrice() const = 0;
    // Finish at once; the caller has already taken the price.
    virtual void Speedup() = 0;
};

} // namespace Hearthly::Merge
