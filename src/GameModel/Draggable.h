/*
 * Tags an item as movable by its presence alone: it has no state, and Grid's neighbour search
 * tests for it.
 */
#pragma once

#include "GameModel/CellItemAttribute.h"
#include "GameModel/IDraggable.h"

#include <memory>

namespace Hearthly::Merge
{

// The item can be dragged.
class Draggable : public IDraggable, public CellItemAttribute
{
public:
    class Factory
    {
    public:
        std::shared_ptr<Draggable> Create() { return std::make_shared<Draggable>(); }
    };
};

} // namespace Hearthly::Merge
