/*
 * Closes all windows, then opens the view that explains an item.
 */
#include "UI/TaskItemInfo.h"

#include "Core/ItemIdHelpers.h"
#include "UI/InfoPanel.h"
#include "UI/RecipesWindow.h"
#include "UI/UiController.h"

namespace Hearthly::Merge::Ui
{

void TaskItemInfo::Open(UiController& ui, ItemId itemId, int32_t level)
{
    ui.HideAllWindows();
    if (ItemIdHelpers::IsDish(itemId))
    {
        if (RecipesWindow* recipes = ui.Recipes(); recipes != nullptr)
        {
            recipes->ShowWithFirstDish(itemId);
        }
        // A dish stops here even when there is no recipes window, so it never reaches the merge
        // chain.
        return;
    }
    ui.ItemInfo().ShowMergeChain(itemId, level);
}

} // namespace Hearthly::Merge::Ui
