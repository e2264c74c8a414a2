#pragma once

#include <string>

namespace Hearthly::Merge
{

// Build settings of the outside services (keys and endpoints are never in the code).
struct AnalyticsSettings
{
    std::string ThirdServiceEndpoint;
    // 32 lower-case hexadecimal characters.
    std::string ThirdServiceApiKey;
    // 32 upper-case alphanumeric characters.
    std::string AttributionApiKey;
};

} // namespace Hearthly::Merge
