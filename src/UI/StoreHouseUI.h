#pragma once

#include "Core/ItemId.h"
#include "Platform/Event.h"

#include <array>
#include <string>

namespace Hearthly::Platform
{
class IKeyValueStore;
class ILocalisation;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class Grid;
class IGameMessages;
class ISelectionManager;
class IStorehouse;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class AnimatedAppearButton;
class ButtonStorage;
class Label;
class TasksButton;
class UiController;
class Widget;

// The button bar along the bottom of the screen: the pot (recipes), storage and tasks buttons,
// and the stored counts of the basic resources.
class StoreHouseUI
{
  public:
    static constexpr const char* PotButtonName = "hud.pot";
    static constexpr float BarHeight = 100;
    // Kinds whose stored count (at level 1) the bar can show.
    static constexpr std::array<ItemId, 8> CountedKinds = {
        ItemId::Log, ItemId::Stone,     ItemId::Clay,      ItemId::Coin,
        ItemId::Gem, ItemId::AppleTree, ItemId::CornPlant, ItemId::WheatPlant};

    StoreHouseUI(Widget& parent, Platform::Tweener& tweener, UiController& uiController,
                 IStorehouse& storehouse, IGameMessages& gameMessages,
                 const Platform::ILocalisation& localisation, ISelectionManager& selection, Grid& grid);
    StoreHouseUI(const StoreHouseUI&) = delete;
    StoreHouseUI& operator=(const StoreHouseUI&) = delete;

    // The pot and storage buttons appear only once their tutorials are done (the keys are present)
    // or when there is no tutorial to reveal them; the tasks button waits for the tasks window.
    void Start(const Platform::IKeyValueStore& store, bool hasTutorial, bool hasRecipesWindow,
               bool hasTasksWindow);
    // Every frame.
    void Refresh();

    AnimatedAppearButton& PotButton() { return *_pot; }
    ButtonStorage& StorageButton() { return *_storage; }
    Ui::TasksButton& TasksButton() { return *_tasks; }
    // The stored counts are shown only where the scene wants them (off by default).
    void SetStoredCountsShown(bool shown);
    const std::string& StoredCountText(ItemId itemId) const;

  private:
    UiController& _uiController;
    IStorehouse& _storehouse;
    Widget* _bar;
    AnimatedAppearButton* _pot;
    ButtonStorage* _storage;
    Ui::TasksButton* _tasks;
    Widget* _counts;
    std::array<Label*, CountedKinds.size()> _countLabels{};
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
