#pragma once

#include "TasksSystem/ITaskFeeding.h"

namespace Hearthly::Merge
{

class IFeedingSystem;

// Produce-with tasks' view of the feeding system.
class FeedingTaskFeeding final : public ITaskFeeding
{
public:
    explicit FeedingTaskFeeding(IFeedingSystem& feeding) : _feeding(feeding) {}

    void FeedCharacter(ItemId characterId, ItemId dish, int32_t count) override;

private:
    IFeedingSystem& _feeding;
};

} // namespace Hearthly::Merge
