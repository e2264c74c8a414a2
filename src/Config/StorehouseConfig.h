/*
 * Holds a single storehouse number, 0 until it is set, and reads it back.
 */
#pragma once

#include "Config/IStorehouseConfig.h"

namespace Hearthly::Merge::Config
{

class StorehouseConfig : public IStorehouseConfig
{
public:
    int32_t _coefficient = 0;

    int32_t Coefficient() const override { return _coefficient; }
};

} // namespace Hearthly::Merge::Config
