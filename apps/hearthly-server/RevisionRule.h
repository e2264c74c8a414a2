#pragma once

#include "ServerLimits.h"

#include <cstdint>

namespace Hearthly::Server
{

// Whether a write of revision `next` may replace an object held at revision `held` (0: none).
// Each write takes the next revision, so nobody can jump an object to the limit and lock its
// owner out. An object already at the limit (written before this rule) takes a write at the
// limit again: the device's copy replaces what the server holds.
inline bool RevisionFollows(int64_t held, int64_t next)
{
    if (held >= ServerLimits::MaxRevision)
        return next == ServerLimits::MaxRevision;
    return next == held + 1;
}

} // namespace Hearthly::Server
