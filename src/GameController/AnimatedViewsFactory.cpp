/*
 * Registers a maker in the pool for each view kind except StaticSprite, which the loop skips.
 */
#include "GameController/AnimatedViewsFactory.h"

#include "GameController/AnimatedCellLockView.h"
#include "GameController/AnimatedChestView.h"
#include "GameController/AnimatedObstaclesView.h"
#include "GameController/AnimatedPotView.h"
#include "GameController/ItemViewPool.h"

namespace Hearthly::Merge
{

void AnimatedViewsFactory::Install(ItemViewPool& pool, const AnimatedItemView::Services& services)
{
    for (size_t i = 0; i < ViewKindCount; ++i)
    {
        // Kinds are walked as numbers, so the values of ViewKind must run from 0 to ViewKindCount
        // - 1 without gaps.
        const auto kind = static_cast<ViewKind>(i);
        if (kind == ViewKind::StaticSprite)
        {
            continue;
        }
        // The struct is captured by value and may go away after Install, but what its references
        // and pointers name must live on.
        pool.SetFactory(kind, [services](ViewKind made) -> std::unique_ptr<AbstractItemView> {
            switch (made)
            {
            case ViewKind::Chest: return std::make_unique<AnimatedChestView>(made, services);
            case ViewKind::Obstacles: return std::make_unique<AnimatedObstaclesView>(made, services);
            case ViewKind::CellLock: return std::make_unique<AnimatedCellLockView>(made, services);
            case ViewKind::Pot: return std::make_unique<AnimatedPotView>(made, services);
            // A kind without a case of its own gets the generic view.
            default: return std::make_unique<AnimatedItemView>(made, services);
            }
        });
    }
}

} // namespace Hearthly::Merge
