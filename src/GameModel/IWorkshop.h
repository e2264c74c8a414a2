#pragma once

#include "Core/IElementWithTimer.h"
#include "GameModel/IProducible.h"
#include "GameModel/WorkshopStates.h"
#include "Platform/Event.h"

#include <cstdint>

namespace Hearthly::Merge
{

// A producing item: tapped when ready, counts down while producing, breaks after its last step.
class IWorkshop : public IProducible, public IElementWithTimer
{
public:
    virtual WorkshopStates State() const = 0;
    // Energy of the next tap; 0 without a configuration.
    virtual float RequiredEnergy() = 0;
    // Raised by a tap that changed the state and on every count-down tick.
    virtual Platform::Event<>& StateChanged() = 0;
    virtual Platform::Event<IWorkshop&>& Deconstructed() = 0;
    // Catches up the seconds passed since SaveTime, then counts down.
    virtual void ContinueProducing() = 0;
    virtual void StartProducing() = 0;
    virtual int32_t ItemsCountToBeProduced() = 0;
};

} // namespace Hearthly::Merge
