/*
 * Hands out, by reference, one LevelsValues object each for coins, gems, energy and Xp, so
 * implementers must keep them alive.
 */
#pragma once

#include "Config/LevelsValues.h"

namespace Hearthly::Merge::Config
{

class IValuesConfig
{
public:
    virtual ~IValuesConfig() = default;
    virtual const LevelsValues& CoinsValues() const = 0;
    virtual const LevelsValues& GemsValues() const = 0;
    virtual const LevelsValues& EnergyValues() const = 0;
    virtual const LevelsValues& XpValues() const = 0;
};

} // namespace Hearthly::Merge::Config
