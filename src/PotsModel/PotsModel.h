#pragma once

#include "PotsModel/Pot.h"
#include "Platform/Event.h"

#include <memory>
#include <vector>

namespace Hearthly::Merge
{

// The pots (at most one) that the save system stores under "Pots_1.07" and the cook panel watches.
class PotsModel
{
public:
    PotsModel() = default;
    PotsModel(const PotsModel&) = delete;
    PotsModel& operator=(const PotsModel&) = delete;

    const std::vector<std::shared_ptr<Pot>>& Pots() const { return _pots; }
    // Any pot changed, or a pot went away.
    Platform::Event<>& Changed() { return _changed; }
    // The list was replaced.
    Platform::Event<>& Initialized() { return _initialized; }

    // Replaces the list, forwards every pot's Changed, raises Initialized.
    void SetPots(std::vector<std::shared_ptr<Pot>> pots);
    // Takes the pot out of the list (no event); false when it was not listed.
    bool Remove(const Pot& pot);
    void InvokeChangedEvent() { _changed.Raise(); }

private:
    void Subscribe();

    std::vector<std::shared_ptr<Pot>> _pots;
    Platform::Event<> _changed;
    Platform::Event<> _initialized;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge
