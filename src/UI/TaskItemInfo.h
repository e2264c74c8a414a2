#pragma once

#include "Core/ItemId.h"

#include <cstdint>

namespace Hearthly::Merge::Ui
{

class UiController;

// What a task card's info button opens for an item it asks for: a dish's recipe in the recipes
// window, any other item's merge chain in the item panel.
class TaskItemInfo
{
  public:
    TaskItemInfo() = delete;

    static void Open(UiController& ui, ItemId itemId, int32_t level);
};

} // namespace Hearthly::Merge::Ui
