#pragma once

namespace Hearthly::Merge::Config
{

class IFlyingSeedsConfig
{
public:
    virtual ~IFlyingSeedsConfig() = default;
    // Seeds per wave.
    virtual float MinInSet() const = 0;
    virtual float MaxInSet() const = 0;
    // Seconds between waves.
    virtual float MinDelay() const = 0;
    virtual float MaxDelay() const = 0;
    // World units per second.
    virtual float SeedSpeed() const = 0;
};

} // namespace Hearthly::Merge::Config
