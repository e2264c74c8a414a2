/*
 * Runs the cooking pot from its creation to the finished dish. Ingredients leave the board or the
 * storehouse for a Pot, whose contents are matched to a recipe; a coroutine then waits for the
 * countdown, removes the pot and puts the dish in its place. The pots live in the shared
 * PotsModel, and most methods work on its first pot only. After a load, RestorePots rebuilds the
 * pots, CorrectPotsFromSave drops those without a pot item on the board, and cooking resumes when
 * the grid reports that it is initialized.
 */
#include "CookingSystem/CookingSystem.h"

#include "Config/IRecipesConfig.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/CellItem.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/Grid.h"
#include "GameModel/IPot.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"
#include "SelectionManager/ISelectionManager.h"
#include "Storehouse/IStorehouse.h"

#include <algorithm>

namespace Hearthly::Merge
{

CookingSystem::CookingSystem(CellItemFactory& cellItemsFactory, Grid& grid, IStorehouse& storehouse,
                             ISelectionManager& selectionManager, const Config::IRecipesConfig& recipesConfig,
                             IGameMessages& gameMessages, PotsModel& potsModel, Platform::Scheduler& scheduler,
                             const Platform::IClock& clock, Platform::ILog& log)
    : _cellItemsFactory(cellItemsFactory), _grid(grid), _storehouse(storehouse), _selectionManager(selectionManager),
      _recipesConfig(recipesConfig), _gameMessages(gameMessages), _potsModel(potsModel), _scheduler(scheduler),
      _clock(clock), _log(log), _cooking(&log)
{
    _subscriptions += _grid.Initialized().Subscribe([this] { OnGridInitialized(); });
    // When the model's pots are set anew, the forwarding moves to the new first pot, or ends if
    // there is none.
    _subscriptions += _potsModel.Initialized().Subscribe([this] {
        if (!_potsModel.Pots().empty())
        {
            ForwardItemAdded(_potsModel.Pots().front());
        }
        else
        {
            _itemAddedConnection.Disconnect();
        }
    });
    // Covers pots that were in the model before this object subscribed.
    if (!_potsModel.Pots().empty())
    {
        ForwardItemAdded(_potsModel.Pots().front());
    }
}

CookingSystem::~CookingSystem() = default;

void CookingSystem::Dispose()
{
    // Set before the pots are disposed, so a Cook that wakes up because of it sees the flag and
    // places no dish.
    _isDisposed = true;
    for (const auto& pot : _potsModel.Pots())
    {
        pot->Dispose();
    }
}

// Passes the pot's ItemAdded on as this system's own event, so listeners need not follow which pot
// is current. The single connection is dropped when the first pot is deleted.
void CookingSystem::ForwardItemAdded(const std::shared_ptr<Pot>& pot)
{
    _itemAddedConnection = pot->ItemAdded().Subscribe([this](const std::shared_ptr<ICellItem>& item) {
        _itemAddedToPot.Raise(item);
    });
}

// Order does not matter, and the first recipe that fits wins. The result points into the recipes
// config and is null when nothing fits.
const Config::Recipe* CookingSystem::GetRecipeFor(const std::vector<Config::RecipeComponent>& components) const
{
    for (const auto& recipe : _recipesConfig.Recipes())
    {
        // Without the size test, a pot with an extra ingredient would match a recipe that needs
        // only part of its contents.
        if (recipe.Components.size() != components.size())
        {
            continue;
        }
        const bool all = std::all_of(recipe.Components.begin(), recipe.Components.end(), [&](const auto& c) {
            return std::find(components.begin(), components.end(), c) != components.end();
        });
        if (all)
        {
            return &recipe;
        }
    }
    return nullptr;
}

bool CookingSystem::StartCooking(const std::shared_ptr<Pot>& pot)
{
    if (pot == nullptr || _isDisposed || pot->IsCooking() || pot->IsCountdownRunning())
    {
        return false;
    }
    // Matched here from what is in the pot, so cooking never depends on a panel having looked first.
    const Config::Recipe* recipe = GetRecipeFor(pot->GetComponents());
    if (recipe == nullptr)
    {
        _log.Error("The pot's contents match no recipe");
        return false;
    }
    // Must come before the cooking starts, because PlaceDish reads the dish from the pot's recipe.
    pot->SetRecipe(*recipe);
    _cooking.Spawn(Cook(pot, false));
    // Read straight after the spawn: true means the countdown is under way, not that the dish is
    // done.
    return pot->IsCountdownRunning();
}

// Takes the pot by value, so the coroutine's own reference keeps it alive across the wait and
// after DeletePot has removed it from the model.
Platform::Task<void> CookingSystem::Cook(std::shared_ptr<Pot> pot, bool resume)
{
    // Waits stay out of conditions and conditional expressions (docs/ARCHITECTURE.md says why).
    bool done = false;
    if (resume)
    {
        done = co_await pot->ContinueCooking();
    }
    else
    {
        done = co_await pot->StartCooking();
    }
    // The game may have changed during the wait, so the system and the pot are tested again before
    // the board is touched.
    if (!done || _isDisposed || pot->IsDisposed())
    {
        co_return;
    }
    const auto& pots = _potsModel.Pots();
    // A pot that left the model in the meantime yields no dish.
    if (std::find(pots.begin(), pots.end(), pot) == pots.end())
    {
        co_return;
    }
    // The position has to be noted before DeletePot clears the cell; afterwards the pot item can
    // no longer be found on the grid.
    std::optional<Platform::CellPosition> position;
    if (pot->PotCellItem() != nullptr)
    {
        if (Cell* cell = _grid.GetCell(*pot->PotCellItem()))
        {
            position = cell->Position();
        }
    }
    DeletePot(pot);
    // The pot item stood on no cell, so any free cell will do. If there is none, position stays
    // empty and PlaceDish uses the storehouse.
    if (!position.has_value())
    {
        if (Cell* free = _grid.GetFirstFreeCell())
        {
            position = free->Position();
        }
    }
    PlaceDish(pot, position);
}

// The pot must have its recipe set; it may already be gone from the model.
void CookingSystem::PlaceDish(const std::shared_ptr<Pot>& pot, std::optional<Platform::CellPosition> position)
{
    const ItemId result = pot->Recipe()->Result;
    auto dish = _cellItemsFactory.Create();
    dish->Init(result);
    dish->MakeDraggable();
    dish->MakeStorehouseItem();
    dish->InvokeCreationCompleted();
    if (position.has_value())
    {
        _grid.SetCellItem(*position, dish);
    }
    else
    {
        // The pot stood nowhere and the board is full: the dish is kept in the storehouse.
        _log.Error(Platform::Format("No cell for the dish {0}; it goes to the storehouse", ItemIdToName(result)));
        _storehouse.AddResource(dish);
    }
    // Raised last, so listeners find the dish already on the board or in the storehouse.
    _dishCooked.Raise(dish);
}

// Resumes the first pot only once the grid is ready, because Cook looks up the pot's cell there.
void CookingSystem::OnGridInitialized()
{
    if (_isDisposed || _potsModel.Pots().empty())
    {
        return;
    }
    auto pot = _potsModel.Pots().front();
    // A pot whose countdown already runs is left alone, so a repeated grid initialization does not
    // start a second Cook for it.
    if (pot->IsCooking() && !pot->IsCountdownRunning())
    {
        _cooking.Spawn(Cook(pot, true));
    }
}

// Takes the pot off the board and out of the model and removes its messages, but does not dispose
// it.
void CookingSystem::DeletePot(const std::shared_ptr<Pot>& pot)
{
    if (const auto& item = pot->PotCellItem(); item != nullptr && item->HasAttribute<IPot>())
    {
        // Only the cell that holds this very pot item: a stale link never wipes another item.
        if (Cell* cell = _grid.GetCell(*item))
        {
            _grid.ClearCell(cell->Position());
        }
    }
    // Tested before Remove, since afterwards the front of the list would be another pot or none.
    if (!_potsModel.Pots().empty() && _potsModel.Pots().front() == pot)
    {
        _itemAddedConnection.Disconnect();
    }
    _potsModel.Remove(*pot);
    _potsModel.InvokeChangedEvent();
    _gameMessages.RemoveMessage(GameMessageSender::Pot);
}

void CookingSystem::SelectPot()
{
    // The selection is cleared even when there is no pot to select.
    _selectionManager.ClearSelection();
    if (_potsModel.Pots().empty())
    {
        return;
    }
    // The cast gives null for a missing item or one that cannot be selected, and then nothing is
    // selected.
    if (auto selectable = std::dynamic_pointer_cast<ISelectable>(_potsModel.Pots().front()->PotCellItem()))
    {
        _selectionManager.Select(selectable);
    }
}

// Returns the existing pot if there is one, leaving the given items where they are. Otherwise cell
// is only a wish: an unsuitable or null one is replaced by the first free cell, and null is
// returned when the board has none.
std::shared_ptr<Pot> CookingSystem::CreatePot(Cell* cell, const std::vector<std::shared_ptr<ICellItem>>& initialItems)
{
    if (!_potsModel.Pots().empty())
    {
        return _potsModel.Pots().front();
    }
    // The pot may stand where one of its own ingredients stands, or on a free cell; never on
    // another item.
    if (cell != nullptr && !cell->IsEmpty())
    {
        const bool ownIngredient = std::find(initialItems.begin(), initialItems.end(), cell->CellItem()) !=
                                   initialItems.end();
        if (!ownIngredient)
        {
            cell = nullptr;
        }
    }
    else if (cell != nullptr && (cell->IsBusy() || !CellHelper::IsOpen(*cell)))
    {
        cell = nullptr;
    }
    if (cell == nullptr)
    {
        cell = _grid.GetFirstFreeCell();
    }
    if (cell == nullptr)
    {
        // Nothing has been taken yet, and nothing is.
        _gameMessages.SendNoSpaceOnGridGameMessage();
        return nullptr;
    }
    const Platform::CellPosition position = cell->Position();

    auto pot = std::make_shared<Pot>(_scheduler, _clock);
    for (const auto& item : initialItems)
    {
        if (item == nullptr)
        {
            continue;
        }
        // An item found on no cell is taken from the storehouse instead.
        if (Cell* itemCell = _grid.GetCell(*item))
        {
            _grid.ClearCell(itemCell->Position());
        }
        else
        {
            _storehouse.RemoveResource(item);
        }
        pot->AddInitialItem(item);
    }

    auto potItem = _cellItemsFactory.Create();
    potItem->Init(ItemId::Pot);
    potItem->InvokeCreationCompleted();
    potItem->MakeDraggable();
    potItem->MakePot();
    pot->SetPotCellItem(potItem);

    _potsModel.SetPots({pot});
    // Comes after the ingredients are cleared, because the chosen cell may have held one of them.
    _grid.SetCellItem(position, potItem);
    _selectionManager.Select(potItem);
    // Raised when the pot is in the model, on the board and selected, so listeners see it
    // complete.
    _potCreated.Raise(pot);
    return pot;
}

// Gathers the items for the whole recipe or returns an empty list, and moves nothing. The board is
// searched before the storehouse: for a count of 3 with two on the board, the third comes from the
// storehouse.
std::vector<std::shared_ptr<ICellItem>> CookingSystem::FindIngredients(const Config::Recipe& recipe) const
{
    std::vector<std::shared_ptr<ICellItem>> found;
    for (const auto& component : recipe.Components)
    {
        int32_t still = component.Count;
        for (const auto& cell : _grid.Cells())
        {
            if (still <= 0)
            {
                break;
            }
            const auto& item = cell->CellItem();
            // Items on closed or locked cells do not count as available.
            if (item != nullptr && item->Id() == component.ItemId && CellHelper::IsOpen(*cell) && !cell->IsLocked())
            {
                found.push_back(item);
                --still;
            }
        }
        for (const auto& item : _storehouse.Resources())
        {
            if (still <= 0)
            {
                break;
            }
            if (item != nullptr && item->Id() == component.ItemId)
            {
                found.push_back(item);
                --still;
            }
        }
        // One component that falls short discards everything found for the others.
        if (still > 0)
        {
            return {};
        }
    }
    return found;
}

CookResult CookingSystem::CookRecipe(const Config::Recipe& recipe)
{
    if (!_potsModel.Pots().empty())
    {
        _gameMessages.SendPotIsExistsGameMessage();
        return CookResult::PotExists;
    }
    auto ingredients = FindIngredients(recipe);
    // Also true for a recipe without components, so front() below always has an item.
    if (ingredients.empty())
    {
        return CookResult::MissingIngredients;
    }
    const auto& first = ingredients.front();
    // Null when the first ingredient is in the storehouse; CreatePot then picks a free cell.
    Cell* cell = _grid.GetCell(*first);
    auto pot = CreatePot(cell, {first});
    if (pot == nullptr)
    {
        return CookResult::NoSpace;
    }
    // Starts at 1 because CreatePot has already put the first ingredient into the pot.
    for (size_t i = 1; i < ingredients.size(); ++i)
    {
        const auto& item = ingredients[i];
        if (_grid.GetCell(*item) == nullptr)
        {
            _storehouse.RemoveResource(item);
        }
        // Board items are taken off by the flight into the pot (ItemAddedToPot).
        pot->AddItem(item);
    }
    StartCooking(pot);
    _grid.OnStateChanged();
    return CookResult::Started;
}

bool CookingSystem::RemoveItemFromPot(ItemId itemId)
{
    if (_potsModel.Pots().empty())
    {
        return false;
    }
    auto pot = _potsModel.Pots().front();
    if (pot->IsCooking() || pot->IsCountdownRunning())
    {
        // What cooks stays in the pot.
        return false;
    }
    const auto& elements = pot->Elements();
    auto element = std::find_if(elements.begin(), elements.end(), [itemId](const auto& e) { return e.Id == itemId; });
    if (element == elements.end() || element->Items.empty())
    {
        return false;
    }
    // A copy of the pointer keeps the item alive while RemoveItem changes the list it came from.
    const std::shared_ptr<ICellItem> item = element->Items.front();
    Cell* potCell = pot->PotCellItem() != nullptr ? _grid.GetCell(*pot->PotCellItem()) : nullptr;
    Cell* target = potCell != nullptr ? _grid.GetNearestFreeCell(potCell->Position()) : _grid.GetFirstFreeCell();
    // Checked before anything moves, so a full board leaves the pot's contents as they were.
    if (target == nullptr)
    {
        _gameMessages.SendNoSpaceOnGridGameMessage();
        return false;
    }
    _grid.SetCellItem(target->Position(), item);
    pot->RemoveItem(item);
    // Taking out the last ingredient removes the pot itself.
    if (pot->IsEmpty())
    {
        DeletePot(pot);
    }
    return true;
}

void CookingSystem::CorrectPotsFromSave()
{
    // A copy of the list, because the loop removes pots from the model.
    const auto pots = _potsModel.Pots();
    for (const auto& pot : pots)
    {
        const auto& item = pot->PotCellItem();
        Cell* cell = item != nullptr ? _grid.GetCell(*item) : nullptr;
        if (cell != nullptr && item->HasAttribute<IPot>())
        {
            continue;
        }
        if (cell != nullptr)
        {
            // Linked to an item that is no pot: the pot goes, the item on the board stays.
            DeletePot(pot);
            continue;
        }
        if (!_potsModel.Pots().empty() && _potsModel.Pots().front() == pot)
        {
            _itemAddedConnection.Disconnect();
        }
        // The pot item is on no cell, so there is nothing to clear from the board.
        pot->Dispose();
        _potsModel.Remove(*pot);
    }
}

// Replaces all pots with ones built from the saved states, which are moved from. Cooking does not
// resume here but in OnGridInitialized.
void CookingSystem::RestorePots(std::vector<Pot::State> saved)
{
    for (const auto& old : _potsModel.Pots())
    {
        // A Cook still waiting on an old pot finds it disposed and ends without a dish.
        old->Dispose();
    }
    std::vector<std::shared_ptr<Pot>> pots;
    pots.reserve(saved.size());
    for (auto& state : saved)
    {
        pots.push_back(std::make_shared<Pot>(_scheduler, _clock, std::move(state)));
    }
    _potsModel.SetPots(std::move(pots));
}

} // namespace Hearthly::Merge
