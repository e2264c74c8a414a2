#pragma once

#include "Config/TaskConfig.h"
#include "Core/ItemId.h"
#include "Platform/Event.h"

#include <cstdint>

namespace Hearthly::Merge
{

// The "find" button of a task: markers on the board items that lead to what it needs.
class IFindSelect
{
public:
    virtual ~IFindSelect() = default;

    virtual void SelectItems(const Config::TaskConfig& record) = 0;
    virtual void Clear() = 0;
    // Whether the last selection marked anything on the board.
    virtual bool HasMarks() const = 0;
    // The item information panel shows this kind and level.
    virtual Platform::Event<ItemId, int32_t>& ItemsSelected() = 0;
    // The camera moves to what shows this kind (a house for house products).
    virtual Platform::Event<ItemId>& FindSelectRequestSent() = 0;
};

} // namespace Hearthly::Merge
