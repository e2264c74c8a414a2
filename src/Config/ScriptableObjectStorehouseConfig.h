/*
 * Serves one authored coefficient for the storehouse through IStorehouseConfig; it is zero until
 * set.
 */
#pragma once

#include "Config/IStorehouseConfig.h"

namespace Hearthly::Merge::Config
{

class ScriptableObjectStorehouseConfig : public IStorehouseConfig
{
public:
    int32_t _coefficient = 0;

    int32_t Coeofficient() const override { return _coefficient; }
};

} // namespace Hearthly::Merge::Config
