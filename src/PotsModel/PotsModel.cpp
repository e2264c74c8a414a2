/*
 * Keeps the current list of pots and funnels their separate change events into one model event,
 * rebuilding the subscriptions from scratch whenever the list is replaced or loses a pot.
 */
#include "PotsModel/PotsModel.h"

#include <algorithm>

namespace Hearthly::Merge
{

void PotsModel::SetPots(std::vector<std::shared_ptr<Pot>> pots)
{
    std::erase(pots, nullptr);
    _pots = std::move(pots);
    Subscribe();
    _initialized.Raise();
}

bool PotsModel::Remove(const Pot& pot)
{
    auto it = std::find_if(_pots.begin(), _pots.end(), [&pot](const auto& p) { return p.get() == &pot; });
    if (it == _pots.end())
    {
        return false;
    }
    _pots.erase(it);
    Subscribe();
    return true;
}

void PotsModel::Subscribe()
{
    // Cleared first, or a pot that stays listed would be forwarded twice.
    _subscriptions.Clear();
    for (const auto& pot : _pots)
    {
        _subscriptions += pot->Changed().Subscribe([this] { _changed.Raise(); });
    }
}

} // namespace Hearthly::Merge
