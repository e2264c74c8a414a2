#pragma once

#include "GameModel/ICellItemAttribute.h"
#include "Platform/Event.h"

#include <cstdint>

namespace Hearthly::Merge
{

// An obstacle, cleared step by step.
class IDestroyable : public virtual ICellItemAttribute
{
public:
    virtual Platform::Event<IDestroyable&>& Destroyed() = 0;
    virtual Platform::Event<IDestroyable&>& DestroyStepCompleted() = 0;
    // Number of configured steps; 0 without a configuration.
    virtual int32_t StepsCount() const = 0;
    virtual bool IsDestroyedCompletely() const = 0;
    // Energy of the next step; 0 when all are done or there is no configuration.
    virtual float GetCurrentDestroyStepPrice() const = 0;
    // Steps already done.
    virtual int32_t CurrentDestroyStep() const = 0;
    // Free cells the next step needs (the units of its drop lines).
    virtual int32_t GetRequiredSpaceForCurrentDestroyStep() const = 0;
};

} // namespace Hearthly::Merge
