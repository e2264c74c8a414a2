/*
 * Adapts the UI controller and the storehouse to the interface that tutorial code calls, so that
 * such code needs neither type. Control names are handed out as strings, and ControlRect takes a
 * name and gives back a rectangle.
 */
#pragma once

#include "Tutorial/ITutorialInterface.h"

namespace Hearthly::Merge
{
// Only a reference to this type is held here, so a forward declaration is enough.
class IStorehouse;
}

namespace Hearthly::Merge::Ui
{
class UiController;
}

namespace Hearthly::Merge::App
{

// The tutorial scripts' view of the game's interface: the HUD's buttons, the storage and recipes
// windows, the storage tutorial panel and the item panel's merge chains, found by their stable names.
class TutorialInterface final : public ITutorialInterface
{
public:
    // Both arguments are kept by reference and must outlive this object, which owns neither.
    TutorialInterface(Ui::UiController& ui, IStorehouse& storehouse) : _ui(ui), _storehouse(storehouse) {}

    void RevealStorageButton() override;
    void RevealPotButton() override;
    bool IsAnyWindowOpen() const override;
    bool IsStorageIntroOpen() const override;
    bool IsStorageWindowOpen() const override;
    bool IsRecipesWindowOpen() const override;
    void KeepStorageWindowOpen(bool keep) override;
    void ShowMoveToStorage(ItemId characterId, ItemId itemId) override;
    void ShowMoveFromStorage(ItemId characterId, ItemId itemId) override;
    void HideStoragePanel() override;
    void ShowTaskInfo(const BaseTaskModel& task) override;
    void ShowMergeChain(ItemId itemId, int32_t level) override;
    void HideMergeChain() override;
    void HideRightPanel() override;
    void ShowTasksWindow() override;
    void BlockUi(bool isBlocked, const std::vector<std::string>& allowedControls) override;
    std::string StorageButtonName() const override;
    std::string PotButtonName() const override;
    std::string TasksButtonName() const override;
    std::string TasksPanelName() const override;
    std::string StorageCloseName() const override;
    std::string StorageSlotName(ItemId itemId, int32_t level) const override;
    std::string RecipeCookName(ItemId result) const override;
    std::string ExecuteButtonName() const override;
    std::string TakeRewardsButtonName() const override;
    // The result is optional, so a caller has to test it before using the rectangle.
    std::optional<Platform::RectF> ControlRect(std::string_view name) const override;

private:
    // Reference members cannot be reseated, so an object serves the same controller and storehouse
    // for its whole life and cannot be assigned.
    Ui::UiController& _ui;
    IStorehouse& _storehouse;
};

} // namespace Hearthly::Merge::App
