/*
 * Keeps a start price and a step as plain numbers, both 0 until set, and calculates no price
 * itself.
 */
#pragma once

#include "Config/ICellUnlockConfig.h"

namespace Hearthly::Merge::Config
{

class CellUnlockConfig : public ICellUnlockConfig
{
public:
    int32_t _startPrice = 0;
    int32_t _priceStep = 0;

    int32_t StartPrice() const override { return _startPrice; }
    int32_t PriceStep() const override { return _priceStep; }
};

} // namespace Hearthly::Merge::Config
