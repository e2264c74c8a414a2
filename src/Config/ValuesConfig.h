/*
 * Keeps the level values for coins, energy, XP and gems in public fields that can be filled
 * directly, and hands them out read-only through IValuesConfig as references into this object.
 */
#pragma once

#include "Config/IValuesConfig.h"

namespace Hearthly::Merge::Config
{

class ValuesConfig : public IValuesConfig
{
public:
    LevelsValues _coinValues;
    LevelsValues _energyValues;
    LevelsValues _xpValues;
    LevelsValues _gemsValues;

    const LevelsValues& CoinsValues() const override { return _coinValues; }
    const LevelsValues& GemsValues() const override { return _gemsValues; }
    const LevelsValues& EnergyValues() const override { return _energyValues; }
    const LevelsValues& XpValues() const override { return _xpValues; }
};

} // namespace Hearthly::Merge::Config
