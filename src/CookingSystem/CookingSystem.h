/*
 * Runs the board's cooking pot from creation to finished dish. The pots themselves live in the
 * PotsModel, which is only referred to here; the system adds the event sources, the connections
 * and the running countdowns. StartCooking begins a fresh countdown, and the grid's Initialized
 * can resume a saved one; Cook serves both and is told which by its resume flag. Other parts
 * follow the progress through the three events instead of being called directly.
 */
#pragma once

#include "CookingSystem/ICookingSystem.h"
#include "Platform/AsyncScope.h"
#include "Platform/CellPosition.h"
#include "Platform/Event.h"
#include "PotsModel/PotsModel.h"

#include <memory>
#include <optional>
#include <vector>

namespace Hearthly::Platform
{
class IClock;
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IRecipesConfig;
}

namespace Hearthly::Merge
{

class CellItemFactory;
class Grid;
class IGameMessages;
class ISelectionManager;
class IStorehouse;

class CookingSystem final : public ICookingSystem
{
public:
    static constexpr const char* PotExistsMessageCaptionKey = "Game Messages/GameMessage_PotExists_Caption";
    static constexpr const char* PotExistsMessageTextKey = "Game Messages/GameMessage_PotExists_Text";
    static constexpr const char* PotExistsMessageButtonTextKey = "Game Messages/GameMessage_PotExists_ButtonText";

    // The pots model is shared with the save system. Listens to the grid's Initialized to resume a
    // cooking pot.
    CookingSystem(CellItemFactory& cellItemsFactory, Grid& grid, IStorehouse& storehouse,
                  ISelectionManager& selectionManager, const Config::IRecipesConfig& recipesConfig,
                  IGameMessages& gameMessages, PotsModel& potsModel, Platform::Scheduler& scheduler,
                  const Platform::IClock& clock, Platform::ILog& log);
    ~CookingSystem() override;
    CookingSystem(const CookingSystem&) = delete;
    CookingSystem& operator=(const CookingSystem&) = delete;

    // Hands out a reference to the model's own list, not a snapshot, so a caller that keeps it
    // sees pots appear and disappear.
    const std::vector<std::shared_ptr<Pot>>& Pots() const override { return _potsModel.Pots(); }
    PotsModel& GetPotsModel() override { return _potsModel; }
    bool RemoveItemFromPot(ItemId itemId) override;
    const Config::Recipe* GetRecipeFor(const std::vector<Config::RecipeComponent>& components) const override;
    bool StartCooking(const std::shared_ptr<Pot>& pot) override;
    void SelectPot() override;
    std::shared_ptr<Pot> CreatePot(Cell* cell, const std::vector<std::shared_ptr<ICellItem>>& initialItems) override;
    CookResult CookRecipe(const Config::Recipe& recipe) override;
    void CorrectPotsFromSave() override;
    // Taken by value, so a caller that is done with the loaded states can move them in.
    void RestorePots(std::vector<Pot::State> saved) override;

    Platform::Event<std::shared_ptr<ICellItem>>& ItemAddedToPot() override { return _itemAddedToPot; }
    Platform::Event<std::shared_ptr<Pot>>& PotCreated() override { return _potCreated; }
    Platform::Event<std::shared_ptr<ICellItem>>& DishCooked() override { return _dishCooked; }

    // Ends every running cooking without making a dish.
    void Dispose();

private:
    // The pot is passed by value on purpose: a coroutine copies such parameters into its frame, so
    // the pot stays alive while the countdown is suspended. A reference could dangle by then.
    Platform::Task<void> Cook(std::shared_ptr<Pot> pot, bool resume);
    void OnGridInitialized();
    void DeletePot(const std::shared_ptr<Pot>& pot);
    // The position comes separately from the pot and may be empty, so the body cannot take a known
    // cell for granted.
    void PlaceDish(const std::shared_ptr<Pot>& pot, std::optional<Platform::CellPosition> position);
    // The items a recipe takes, board items first, then stored ones; empty when any is missing.
    std::vector<std::shared_ptr<ICellItem>> FindIngredients(const Config::Recipe& recipe) const;
    // There is a single connection member for this, so one pot at a time can be forwarded, which
    // fits the rule of at most one pot.
    void ForwardItemAdded(const std::shared_ptr<Pot>& pot);

    // None of these references is owned: every service has to outlive this object.
    CellItemFactory& _cellItemsFactory;
    Grid& _grid;
    IStorehouse& _storehouse;
    ISelectionManager& _selectionManager;
    const Config::IRecipesConfig& _recipesConfig;
    IGameMessages& _gameMessages;
    PotsModel& _potsModel;
    Platform::Scheduler& _scheduler;
    const Platform::IClock& _clock;
    Platform::ILog& _log;
    bool _isDisposed = false;
    // Declared before the connections and the cooking scope. Members are destroyed in reverse
    // order, so the events are still alive while those are being torn down.
    Platform::Event<std::shared_ptr<ICellItem>> _itemAddedToPot;
    Platform::Event<std::shared_ptr<Pot>> _potCreated;
    Platform::Event<std::shared_ptr<ICellItem>> _dishCooked;
    // The forwarding of the current pot's ItemAdded.
    Platform::ScopedConnection _itemAddedConnection;
    Platform::Subscriptions _subscriptions;
    // Last: destroyed first, so no cooking resumes into a half-destroyed system.
    Platform::AsyncScope _cooking;
};

} // namespace Hearthly::Merge
