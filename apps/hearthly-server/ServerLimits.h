#pragma once

#include <cstddef>

namespace Hearthly::Server
{

// Sizes the server accepts. A board of a few hundred cells is well under 100 KiB of JSON.
struct ServerLimits
{
    static constexpr size_t MaxBodyBytes = 2 * 1024 * 1024;
    static constexpr size_t MaxValueBytes = 1024 * 1024;
    static constexpr size_t MaxObjectsPerRequest = 16;
    static constexpr size_t MaxNameLength = 128;
    static constexpr size_t MinDeviceIdLength = 10;
    static constexpr size_t MaxDeviceIdLength = 128;
    static constexpr size_t MaxTokenLength = 128;
    // Revisions stay exact in every JSON reader (doubles hold whole numbers up to 2^53).
    static constexpr long long MaxRevision = 9007199254740991LL;
    // JSON nesting accepted in a request body; requests are flat.
    static constexpr int MaxJsonDepth = 8;
    // An analytics batch: a few hundred event lines. A larger body is refused whole (413).
    static constexpr size_t MaxAnalyticsBodyBytes = 256 * 1024;
    static constexpr size_t MaxAnalyticsLines = 1000;
    // Nesting accepted inside one analytics line.
    static constexpr int MaxAnalyticsLineDepth = 8;
};

} // namespace Hearthly::Server
