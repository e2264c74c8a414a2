#pragma once

#include <cstdint>
#include <string>

namespace Hearthly::Merge
{
class BaseTaskModel;
class ICookingSystem;
class IElementWithTImer;
class IGameMessages;
class IPlayerInfo;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

// The cooking pot's speed-up offered beside a produce-with task whose source is the pot: while the
// first pot cooks, its time left and its price (the cook panel's rule); a press pays and ends the
// cooking at once. The strip's card and the tasks window's card both offer it through this.
class TaskPotSpeedup
{
  public:
    // Cooking may be null (no pots: nothing is offered).
    struct Services
    {
        const ICookingSystem* Cooking = nullptr;
        IPlayerInfo* PlayerInfo = nullptr;
        IGameMessages* GameMessages = nullptr;
    };

    TaskPotSpeedup() = default;
    explicit TaskPotSpeedup(Services services) : _s(services) {}

    // The first pot while it cooks for this task (a produce-with task from the pot, neither
    // executed nor done), else null.
    IElementWithTImer* CookingPotFor(const BaseTaskModel* task) const;
    // What the button shows: the time left as "hh:mm:ss" and the price in gems.
    struct Offer
    {
        std::string Time;
        int32_t Price = 0;
    };
    static Offer OfferOf(const IElementWithTImer& pot);
    // Pays and ends the cooking; false when nothing was done (no pot cooking for the task, or too few
    // gems: the not-enough-gems message says so).
    bool Apply(const BaseTaskModel* task) const;

  private:
    Services _s;
};

} // namespace Hearthly::Merge::Ui
