#pragma once

#include "Platform/IClock.h"

namespace Hearthly::Platform
{

// The machine's steady clock in milliseconds; never goes back, whatever the wall clock does.
class SystemClock final : public IClock
{
public:
    int64_t NowMs() const override;
    LocalDateTime LocalNow() const override;
};

} // namespace Hearthly::Platform
