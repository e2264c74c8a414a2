/*
 * Turns feeding, cooking and house basket events into item flights. The constructor subscribes to
 * the sources it was given, and an event starts a coroutine that is handed to the animator's Run,
 * which owns it from then on. Outgoing items are taken off their cell or out of the storehouse and
 * then flown to a character or the pot; incoming ones are paired with a free cell and landed
 * through PlaceItem. Flights of one event are awaited in turn, while separate events may overlap.
 */
#include "GameView/FarmFlights.h"

#include "Buildings/BuildingConfig.h"
#include "CookingSystem/ICookingSystem.h"
#include "FeedingSystem/CharacterModel.h"
#include "FeedingSystem/IFeedingSystem.h"
#include "GameModel/Cell.h"
#include "GameModel/CellItem.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IMergable.h"
#include "GameView/CellItemMovingAnimator.h"
#include "Platform/Scheduler.h"
#include "Storehouse/IStorehouse.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge
{

FarmFlights::FarmFlights(Services services) : _s(std::move(services))
{
    if (_s.Feeding != nullptr)
    {
        _subscriptions += _s.Feeding->CharacterFed().Subscribe(
            [this](ItemId character, ItemId dish, int32_t count)
            { _s.Animator.Run(DishesToCharacter(character, dish, count)); });
        _subscriptions += _s.Feeding->RewardsTaken().Subscribe([this](CharacterModel& model)
                                                                 { _s.Animator.Run(FeedingRewards(model)); });
    }
    if (_s.Cooking != nullptr)
    {
        _subscriptions += _s.Cooking->ItemAddedToPot().Subscribe([this](const std::shared_ptr<ICellItem>& item)
                                                                   { _s.Animator.Run(ItemIntoPot(item)); });
    }
    // Each entry is dereferenced here, so Houses must hold no null pointers.
    for (BuildingConfig* house : _s.Houses)
    {
        _subscriptions += house->BasketResourceTaken().Subscribe(
            [this](BuildingConfig& taken, Platform::Vector3 position) { _s.Animator.Run(BasketProduct(taken, position)); });
    }
}

FarmFlights::~FarmFlights()
{
    // The handlers capture this, so they have to be unsubscribed before the object goes away.
    Dispose();
}

void FarmFlights::Dispose()
{
    _subscriptions.Clear();
}

Platform::Vector3 FarmFlights::BottomLeft() const
{
    // Worked out anew on each call, because the world point under a screen corner changes when the
    // camera moves. Items that stand on no cell start from here.
    return _s.Animator.ScreenToWorld(_s.Animator.ViewportToScreen(CellItemMovingAnimator::BottomLeft));
}

Platform::Vector3 FarmFlights::CharacterAt(ItemId character) const
{
    return _s.CharacterPosition ? _s.CharacterPosition(character) : Platform::Vector3{};
}

Platform::Task<void> FarmFlights::DishesToCharacter(ItemId character, ItemId dish, int32_t count)
{
    auto onBoard = _s.Board.GetAllCellItems(dish, 0, true);
    auto stored = _s.Storehouse.GetResources(dish, 0);
    const Platform::Vector3 target = CharacterAt(character);
    // Too few dishes: nothing is taken and nothing flies (the feeding stays recorded).
    if (count <= 0 || static_cast<int64_t>(onBoard.size()) + static_cast<int64_t>(stored.size()) < count)
    {
        co_return;
    }
    // Dishes on the board go first and the storehouse covers the rest: with a count of 3, two on
    // the board and four stored, fromBoard is 2 and the second loop runs once.
    const size_t fromBoard = std::min<size_t>(static_cast<size_t>(count), onBoard.size());
    for (size_t i = 0; i < fromBoard; ++i)
    {
        const std::shared_ptr<ICellItem> item = onBoard[i];
        // Earlier dishes have finished flying by now, so the cell is read afresh for each one, and
        // the start point is taken before the cell is cleared.
        Cell* cell = item->Cell();
        const Platform::Vector3 from = cell != nullptr ? _s.Animator.CellCentre(*cell) : BottomLeft();
        // Clears the cell only while it still holds this very item, so another item standing there
        // is left alone.
        if (cell != nullptr && cell->CellItem() == item)
        {
            _s.Board.ClearCell(cell->Position());
        }
        co_await _s.Animator.AnimatedMoveItem(item, from, target, 0.0f, false);
    }
    // fromBoard is at most count, so the unsigned subtraction cannot wrap around.
    for (size_t i = 0; i < static_cast<size_t>(count) - fromBoard && i < stored.size(); ++i)
    {
        const std::shared_ptr<ICellItem> item = stored[i];
        _s.Storehouse.RemoveResource(item);
        co_await _s.Animator.AnimatedMoveItem(item, BottomLeft(), target, 0.0f, false);
    }
}

Platform::Task<void> FarmFlights::FeedingRewards(CharacterModel& model)
{
    if (!model.CurrentDish().has_value())
    {
        co_return;
    }
    const Platform::Vector3 origin = CharacterAt(model.CharacterId());
    // A copy: the model may pick its next dish while the rewards fly.
    const auto rewards = model.CurrentDish()->Rewards;
    for (const auto& reward : rewards)
    {
        for (int32_t n = 0; n < reward.Count; ++n)
        {
            // The search runs again for each single reward, after the one before it has landed. A
            // full board ends the whole flow, including the reward kinds still to come.
            Cell* cell = _s.Board.GetNearestFreeCell(origin);
            if (cell == nullptr)
            {
                co_return;
            }
            auto item = _s.CellItems.CreateCellItem(reward.ItemId, reward.Level);
            co_await _s.Animator.PlaceItem(item, origin, *cell);
        }
    }
}

Platform::Task<void> FarmFlights::ItemIntoPot(std::shared_ptr<ICellItem> item)
{
    // Seconds become whole milliseconds, so 0.25 gives 250, and a negative time counts as zero.
    // The item is held by value to stay alive through this wait.
    co_await _s.Loop.Delay(static_cast<int64_t>(std::lround(std::max(0.0f, _s.FocusTimeSeconds) * 1000.0f)));
    const auto pot = _s.Board.GetFirstCellItem(ItemId::Pot, 0);
    // Checked before the item is touched: without a pot on the board the ingredient stays where it
    // is.
    if (pot == nullptr || pot->Cell() == nullptr)
    {
        co_return;
    }
    const Platform::Vector3 to = _s.Animator.CellCentre(*pot->Cell());
    if (Cell* cell = item->Cell(); cell != nullptr)
    {
        const Platform::Vector3 from = _s.Animator.CellCentre(*cell);
        if (cell->CellItem() == item)
        {
            _s.Board.ClearCell(cell->Position());
        }
        co_await _s.Animator.AnimatedMoveItem(item, from, to, 0.0f, false);
    }
    else
    {
        _s.Storehouse.RemoveResource(item);
        co_await _s.Animator.AnimatedMoveItem(item, BottomLeft(), to, 0.0f, false);
    }
}

std::shared_ptr<ICellItem> FarmFlights::CreateBasketProduct(CellItemFactory& factory, const BuildingConfig& house)
{
    const auto product = BuildingConfig::GetProduct(house.GetHouseId());
    if (!product.has_value())
    {
        return nullptr;
    }
    auto item = factory.Create();
    item->Init(*product);
    // Coins become collectable and start at level 2; other products take the mergable product
    // setup instead.
    if (*product == ItemId::Coin)
    {
        item->MakeCollectableResource();
        item->MakeMergable()->SetLevel(2);
    }
    else
    {
        item->MakeMergableProduct();
    }
    item->MakeDraggable();
    item->MakeStorehouseItem();
    // Comes last, once the item has its id and all its attributes.
    item->InvokeCreationCompleted();
    return item;
}

Platform::Task<void> FarmFlights::BasketProduct(BuildingConfig& house, Platform::Vector3 from)
{
    auto item = CreateBasketProduct(_s.CellItems, house);
    Cell* cell = item != nullptr ? _s.Board.GetFirstFreeCell() : nullptr;
    if (cell == nullptr)
    {
        co_return;
    }
    co_await _s.Animator.PlaceItem(item, from, *cell);
}

} // namespace Hearthly::Merge
