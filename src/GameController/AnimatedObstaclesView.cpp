/*
 * Plays an obstacle's clip whenever its destroyable part reports a finished step. SetView keeps a
 * subscription to the shown item's IDestroyable, whose handler looks the clip up by item id and
 * starts it through the base class. Unsubscribe drops that subscription together with the progress
 * attachment.
 */
#include "GameController/AnimatedObstaclesView.h"

#include "Config/IItemsAnimationsConfig.h"
#include "GameController/ObstacleProgress.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IDestroyable.h"

namespace Hearthly::Merge
{

AnimatedObstaclesView::~AnimatedObstaclesView()
{
    _stepCompleted.Disconnect();
}

void AnimatedObstaclesView::SetView(const std::shared_ptr<ICellItem>& cellItem)
{
    AnimatedItemView::SetView(cellItem);
    if (cellItem == nullptr)
    {
        _stepCompleted.Disconnect();
        _destroyable = nullptr;
        return;
    }
    auto destroyable = cellItem->GetAttribute<IDestroyable>();
    // Showing an item with the same destroyable again keeps the existing subscription, so one step
    // does not start the clip twice.
    if (destroyable != _destroyable)
    {
        // The old connection is cut while _destroyable still holds the old object alive; the
        // pointer is replaced only afterwards.
        _stepCompleted.Disconnect();
        _destroyable = std::move(destroyable);
        if (_destroyable != nullptr)
        {
            _stepCompleted = _destroyable->DestroyStepCompleted().Subscribe([this](IDestroyable&) { DestroyStepCompleted(); });
        }
    }
}

void AnimatedObstaclesView::DestroyStepCompleted()
{
    if (CellItem() == nullptr)
    {
        return;
    }
    const auto& entries = _services.ItemsAnimations.SingleItemAnimations();
    const auto found = entries.find(CellItem()->Id());
    if (found == entries.end())
    {
        // An item without an entry among the single animations plays nothing at its destroy steps.
        return;
    }
    _anim = PlayOnceThenHold(found->second->Animation);
}

void AnimatedObstaclesView::Unsubscribe()
{
    AnimatedItemView::Unsubscribe();
    _stepCompleted.Disconnect();
    _destroyable = nullptr;
    RemoveObstacleProgress();
}

void AnimatedObstaclesView::ApplyTransparence(bool isTransparent)
{
    AnimatedItemView::ApplyTransparence(isTransparent);
    if (ObstacleProgress* progress = GetObstacleProgress())
    {
        progress->SetTransparent(isTransparent);
    }
}

} // namespace Hearthly::Merge
