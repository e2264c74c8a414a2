#pragma once

#include "ServerLimits.h"

#include <cstdint>
#include <string>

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

// The same rule as an SQL condition, for statements that check and write at once; HELD and NEXT
// are SQL expressions of an existing object's revision and the written one.
inline std::string RevisionFollowsSql(const std::string& held, const std::string& next)
{
    const std::string limit = std::to_string(ServerLimits::MaxRevision);
    return "((" + held + " >= " + limit + " AND " + next + " = " + limit + ") OR (" + held + " < " + limit +
           " AND " + next + " = " + held + " + 1))";
}

} // namespace Hearthly::Server
