/*
 * An IServerClock backed by the system's wall clock, holding no state.
 */
#pragma once

#include "IServerClock.h"

namespace Hearthly::Server
{

class SystemServerClock final : public IServerClock
{
public:
    int64_t UnixMs() const override;
};

} // namespace Hearthly::Server
