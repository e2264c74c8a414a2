/*
 * Holds the flying-star settings in public fields, which are written directly and read through the
 * const getters of IFlyingStarsConfig.
 */
#pragma once

#include "Config/IFlyingStarsConfig.h"

namespace Hearthly::Merge::Config
{

class FlyingStarsConfig : public IFlyingStarsConfig
{
public:
    // An unfilled record still gives delays of 5 to 10 and a speed of 100.
    float _minDelay = 5.0f;
    float _maxDelay = 10.0f;
    float _speed = 100.0f;
    // The three chances are kept as given; nothing here makes them add up to 1.
    float _lvl1Chance = 0.0f;
    float _lvl2Chance = 0.0f;
    float _lvl3Chance = 0.0f;
    int32_t _firstAfterTasks = 0;
    int32_t _minFreeCells = 0;

    float MinDelay() const override { return _minDelay; }
    float MaxDelay() const override { return _maxDelay; }
    float Speed() const override { return _speed; }
    float Lvl1Chance() const override { return _lvl1Chance; }
    float Lvl2Chance() const override { return _lvl2Chance; }
    float Lvl3Chance() const override { return _lvl3Chance; }
    int32_t FirstAfterTasks() const override { return _firstAfterTasks; }
    int32_t MinFreeCells() const override { return _minFreeCells; }
};

} // namespace Hearthly::Merge::Config
