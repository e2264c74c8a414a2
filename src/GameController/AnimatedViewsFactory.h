#pragma once

#include "GameController/AnimatedItemView.h"

namespace Hearthly::Merge
{

class ItemViewPool;

// Gives every view kind of the board its animated view: chests, obstacles and the lock have their
// own classes, the static-sprite kind keeps its plain picture, every other kind plays the item rig.
class AnimatedViewsFactory
{
public:
    AnimatedViewsFactory() = delete;

    static void Install(ItemViewPool& pool, const AnimatedItemView::Services& services);
};

} // namespace Hearthly::Merge
