#pragma once

#include "GameModel/CellItemAttribute.h"
#include "GameModel/IPot.h"

#include <memory>

namespace Hearthly::Merge
{

// The cooking pot; cooking itself lives in the cooking system.
class PotAttribute : public IPot, public CellItemAttribute
{
public:
    class Factory
    {
    public:
        std::shared_ptr<PotAttribute> Create() { return std::make_shared<PotAttribute>(); }
    };
};

} // namespace Hearthly::Merge
