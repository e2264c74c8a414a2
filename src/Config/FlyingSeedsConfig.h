/*
 * Holds the flying-seed set sizes, delays and speed in public fields, which are written directly
 * and read through the const getters of IFlyingSeedsConfig.
 */
#pragma once

#include "Config/IFlyingSeedsConfig.h"

namespace Hearthly::Merge::Config
{

class FlyingSeedsConfig : public IFlyingSeedsConfig
{
public:
    // All five values stay 0 until the record is filled.
    float _minInSet = 0.0f;
    float _maxInSet = 0.0f;
    float _minDelay = 0.0f;
    float _maxDelay = 0.0f;
    float _seedSpeed = 0.0f;

    float MinInSet() const override { return _minInSet; }
    float MaxInSet() const override { return _maxInSet; }
    float MinDelay() const override { return _minDelay; }
    float MaxDelay() const override { return _maxDelay; }
    float SeedSpeed() const override { return _seedSpeed; }
};

} // namespace Hearthly::Merge::Config
