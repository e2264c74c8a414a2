#pragma once

#include "Core/ItemId.h"
#include "Platform/IRenderer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Merge
{

class BaseTaskModel;

// What the tutorial scripts need from the interface: reveal the pot and storage buttons, watch the
// storage and recipes windows, show the task and merge-chain panels, and find the screen rectangle of
// a control the arrows point at. Controls are named by their stable names; a control inside another
// is "outer/inner" (the cook button of one recipe: "recipes.PopCorn/recipes.cook").
class ITutorialInterface
{
public:
    virtual ~ITutorialInterface() = default;

    virtual void RevealStorageButton() = 0;
    virtual void RevealPotButton() = 0;
    virtual bool IsAnyWindowOpen() const = 0;
    virtual bool IsStorageIntroOpen() const = 0;
    virtual bool IsStorageWindowOpen() const = 0;
    virtual bool IsRecipesWindowOpen() const = 0;
    virtual void KeepStorageWindowOpen(bool keep) = 0;
    // The storage tutorial panel's two pages, and hiding it.
    virtual void ShowMoveToStorage(ItemId characterId, ItemId itemId) = 0;
    virtual void ShowMoveFromStorage(ItemId characterId, ItemId itemId) = 0;
    virtual void HideStoragePanel() = 0;
    virtual void ShowTaskInfo(const BaseTaskModel& task) = 0;
    virtual void ShowMergeChain(ItemId itemId, int32_t level) = 0;
    virtual void HideMergeChain() = 0;
    virtual void HideRightPanel() = 0;
    virtual void ShowTasksWindow() = 0;
    // While blocked, the HUD's controls do not react, except those inside the named controls.
    virtual void BlockUi(bool isBlocked, const std::vector<std::string>& allowedControls) = 0;
    // Stable names of the controls the scripts point at.
    virtual std::string StorageButtonName() const = 0;
    virtual std::string PotButtonName() const = 0;
    virtual std::string TasksButtonName() const = 0;
    // The task strip: its task buttons stay usable while the HUD is blocked.
    virtual std::string TasksPanelName() const = 0;
    virtual std::string StorageCloseName() const = 0;
    // The slot of the storage window that shows the first stored item of this kind and level.
    virtual std::string StorageSlotName(ItemId itemId, int32_t level) const = 0;
    virtual std::string RecipeCookName(ItemId result) const = 0;
    // The execute and take-rewards buttons of the task on screen.
    virtual std::string ExecuteButtonName() const = 0;
    virtual std::string TakeRewardsButtonName() const = 0;
    // Where a control is on screen; none while it is hidden or unknown.
    virtual std::optional<Platform::RectF> ControlRect(std::string_view name) const = 0;
};

} // namespace Hearthly::Merge
