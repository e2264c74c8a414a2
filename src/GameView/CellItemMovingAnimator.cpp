#include "GameView/CellItemMovingAnimator.h"

#include "Config/IConfig.h"
#include "Config/ILevellupRewardsConfig.h"
#include "GameController/ISpritesConfig.h"
#include "GameModel/Cell.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IMagicFlowerAttribute.h"
#include "GameModel/IMergable.h"
#include "GameModel/IProducable.h"
#include "GameModel/Workshop.h"
#include "Platform/Format.h"
#include "Platform/ICamera.h"
#include "Platform/ILog.h"
#include "Platform/ITileMap.h"
#include "Platform/Scheduler.h"
#include "Platform/Tween/TweenAwaiter.h"
#include "Platform/Tween/Tweener.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "SellingItemsSystem/ISellingItemsSystem.h"

#include <cmath>

namespace Hearthly::Merge
{

namespace
{

// A picture out of its pool for one flight; back in the pool however the flight ends (a flight
// destroyed with its scene included), which also stops its tweens.
class PictureLease
{
  public:
    explicit PictureLease(FlightView::Pool& pool) : _pool(pool), _picture(pool.Spawn()) {}
    ~PictureLease() { _pool.Despawn(_picture); }
    PictureLease(const PictureLease&) = delete;
    PictureLease& operator=(const PictureLease&) = delete;
    FlightView& Picture() { return _picture; }

  private:
    FlightView::Pool& _pool;
    FlightView& _picture;
};

// One flight's way across the screen. The picture lives in the world, so every step puts it at
// the world point under its screen point of the moment.
struct FlightPath
{
    FlightView& Picture;
    Platform::Vector2 From;
    Platform::Vector2 To;
    const Platform::ICamera* Camera;

    Platform::Vector3 ToWorld(Platform::Vector2 screen) const
    {
        return Camera != nullptr ? Camera->ScreenToWorld(screen)
                                 : Platform::Vector3{screen.x, screen.y, 0.0f};
    }
    void MoveTo(float progress) { Picture.Position = ToWorld(Platform::Lerp(From, To, progress)); }
    // Shrinking where the flight ended, which stays put on the screen.
    void ShrinkTo(float scale)
    {
        Picture.Scale = scale;
        Picture.Position = ToWorld(To);
    }
};

int64_t SecondsToMs(float seconds)
{
    return std::isfinite(seconds) && seconds > 0.0f ? static_cast<int64_t>(std::lround(seconds * 1000.0f))
                                                    : 0;
}

} // namespace

CellItemMovingAnimator::CellItemMovingAnimator(Services services) : _s(services), _flights(&services.Log)
{
    // In the order the flows are listed above, as far as their sources exist.
    if (_s.PlayerInfo != nullptr && _s.LevellupRewards != nullptr && _s.Factories != nullptr)
    {
        _subscriptions +=
            _s.PlayerInfo->LevelupAccepted().Subscribe([this] { PlayerInfo_LevelupAccepted(); });
    }
    _subscriptions +=
        _s.Board.ItemProduced().Subscribe([this](const std::shared_ptr<ICellItem>& item, Cell* from, Cell* to)
                                          { Grid_ItemProduced(item, from, to); });
    if (_s.Factories != nullptr)
    {
        _subscriptions += _s.Factories->Workshops.WorkshopCreated.Subscribe(
            [this](const std::shared_ptr<Workshop>& workshop) { Factory_WorkshopCreated(workshop); });
    }
    if (_s.SellingItems != nullptr)
    {
        _subscriptions += _s.SellingItems->ItemSold().Subscribe([this](const std::shared_ptr<ICellItem>& item)
                                                                { SellingItems_ItemSold(item); });
    }
    if (_s.Factories != nullptr)
    {
        _subscriptions += _s.Factories->MagicFlowers.MagicFlowerCreated.Subscribe(
            [this](const std::shared_ptr<IMagicFlowerAttribute>& flower)
            { Factory_MagicFlowerCreated(flower); });
    }
}

CellItemMovingAnimator::~CellItemMovingAnimator()
{
    Dispose();
    _flights.Clear();
}

void CellItemMovingAnimator::Dispose()
{
    _subscriptions.Clear();
}

const std::vector<FlightView*>& CellItemMovingAnimator::Flights() const
{
    return _s.Pictures.Active();
}

// --- places ---

Platform::Vector3 CellItemMovingAnimator::CellCentre(const Cell& cell) const
{
    return _s.TileMap.CellToWorld(cell.Position());
}

Platform::Vector2 CellItemMovingAnimator::WorldToScreen(const Platform::Vector3& world) const
{
    return _s.MainCamera != nullptr ? _s.MainCamera->WorldToScreen(world)
                                    : Platform::Vector2{world.x, world.y};
}

Platform::Vector3 CellItemMovingAnimator::ScreenToWorld(const Platform::Vector2& screen) const
{
    return _s.MainCamera != nullptr ? _s.MainCamera->ScreenToWorld(screen)
                                    : Platform::Vector3{screen.x, screen.y, 0.0f};
}

Platform::Vector2 CellItemMovingAnimator::ViewportToScreen(const Platform::Vector2& viewport) const
{
    if (_s.MainCamera == nullptr)
    {
        return viewport;
    }
    // The viewport counts from the bottom; our screen rows from the top.
    const auto width = static_cast<float>(_s.MainCamera->ViewportWidth());
    const auto height = static_cast<float>(_s.MainCamera->ViewportHeight());
    return {viewport.x * width, (1.0f - viewport.y) * height};
}

// --- flows ---

void CellItemMovingAnimator::PlayerInfo_LevelupAccepted()
{
    // The level has already been raised: the rewards are those of the level just left.
    _flights.Spawn(PlaceLevelupRewards(_s.PlayerInfo->PlayerLevel()));
}

Platform::Task<void> CellItemMovingAnimator::PlaceLevelupRewards(int32_t playerLevel)
{
    if (playerLevel < 1)
    {
        co_return;
    }
    // Configuration is read-only: the list stays valid while the items fly.
    const std::vector<Config::TaskResource>& rewards = _s.LevellupRewards->GetRewards(playerLevel - 1);
    // The popup checked for room: every reward's cell is reserved now, so that nothing the player
    // does while they come down takes it.
    std::vector<std::pair<std::shared_ptr<ICellItem>, Platform::CellPosition>> placements;
    for (const Config::TaskResource& reward : rewards)
    {
        for (int32_t i = 0; i < reward.Count; ++i)
        {
            Cell* cell = _s.Board.GetFirstFreeCell();
            if (cell == nullptr)
            {
                _s.Log.Error(Platform::Format("No free cell left for the level-up reward {0}",
                                              ItemIdToName(reward.ItemId)));
                break;
            }
            auto item = _s.Factories->CellItems.Create();
            item->Init(reward.ItemId);
            item->MakeAttributes(reward.ItemId, 0);
            if (const auto mergable = item->GetAttribute<IMergable>())
            {
                mergable->SetLevel(reward.Level);
            }
            cell->Occupy(item);
            placements.emplace_back(std::move(item), cell->Position());
        }
    }
    for (auto& [item, position] : placements)
    {
        if (Cell* cell = _s.Board.GetCell(position))
        {
            // The top left of the screen as it is when this item sets off.
            co_await Place(item, ScreenToWorld(ViewportToScreen(TopLeft)), *cell);
        }
    }
}

void CellItemMovingAnimator::Grid_ItemProduced(const std::shared_ptr<ICellItem>& cellItem, Cell* from,
                                               Cell* to)
{
    if (cellItem == nullptr || to == nullptr)
    {
        return;
    }
    // The grid has already reserved the destination.
    _flights.Spawn(Place(cellItem, CellCentre(from != nullptr ? *from : *to), *to));
}

void CellItemMovingAnimator::Factory_WorkshopCreated(const std::shared_ptr<Workshop>& workshop)
{
    if (workshop == nullptr)
    {
        return;
    }
    _createdWorkshops.push_back(workshop);
    _subscriptions += workshop->ResourcesProduced().Subscribe(
        [this](IProducable& source, const std::shared_ptr<ICellItem>& item)
        { Workshop_ResourcesProduced(source, item); });
}

void CellItemMovingAnimator::Workshop_ResourcesProduced(IProducable& source,
                                                        const std::shared_ptr<ICellItem>& cellItem)
{
    if (cellItem == nullptr)
    {
        return;
    }
    ICellItem* workshopItem = source.ParentCellItem();
    Cell* workshopCell = workshopItem != nullptr ? workshopItem->Cell() : nullptr;
    if (workshopCell == nullptr)
    {
        _s.Log.Error(Platform::Format("A workshop off the board produced {0}", ItemIdToName(cellItem->Id())));
        return;
    }
    // The workshop checked for room before producing; the cell is reserved at once, so the
    // products of one tap land on different cells.
    Cell* destination = _s.Board.GetNearestFreeCell(workshopCell->Position());
    if (destination == nullptr)
    {
        _s.Log.Error(Platform::Format("No free cell left for {0}", ItemIdToName(cellItem->Id())));
        return;
    }
    _flights.Spawn(Place(cellItem, CellCentre(*workshopCell), *destination));
}

void CellItemMovingAnimator::SellingItems_ItemSold(const std::shared_ptr<ICellItem>& cellItem)
{
    // Raised while the item still stands on its cell.
    const Cell* cell = cellItem != nullptr ? cellItem->Cell() : nullptr;
    if (cell == nullptr)
    {
        return;
    }
    _flights.Spawn(Fly(_s.SpritesConfig.GetTile(ItemId::Coin, SaleCoinLevel),
                       WorldToScreen(CellCentre(*cell)), ViewportToScreen(CoinTarget), 0, FlightDurationMs,
                       false));
}

void CellItemMovingAnimator::Factory_MagicFlowerCreated(const std::shared_ptr<IMagicFlowerAttribute>& flower)
{
    if (flower == nullptr)
    {
        return;
    }
    _subscriptions += flower->CellItemUnlocked().Subscribe(
        [this](const std::shared_ptr<ICellItem>& flowerItem, const std::shared_ptr<ICellItem>& unlocked)
        { MagicFlower_CellItemUnlocked(flowerItem, unlocked); });
}

void CellItemMovingAnimator::MagicFlower_CellItemUnlocked(const std::shared_ptr<ICellItem>& flower,
                                                          const std::shared_ptr<ICellItem>& unlocked)
{
    const Cell* target = unlocked != nullptr ? unlocked->Cell() : nullptr;
    if (target == nullptr)
    {
        return;
    }
    const Cell* source = flower != nullptr && flower->Cell() != nullptr ? flower->Cell() : target;
    _flights.Spawn(Fly(_s.Factories->GameConfig().UnlockStarSrpite(), WorldToScreen(CellCentre(*source)),
                       WorldToScreen(CellCentre(*target)), 0, UnlockStarDurationMs, false));
}

// --- placing ---

Platform::Task<void> CellItemMovingAnimator::Place(std::shared_ptr<ICellItem> cellItem,
                                                   Platform::Vector3 from, Cell& destination)
{
    // A cell taken meanwhile is not reserved again: the item lands on a free cell instead, and no
    // reservation is left behind to bring it back a second time after a restart.
    if (destination.IsEmmpty() && (!destination.IsBusy() || destination.OccupiedBy() != cellItem))
    {
        destination.Occupy(cellItem);
    }
    // The cell may go with its board while the item flies: land by position.
    const Platform::CellPosition position = destination.Position();
    co_await AnimatedMoveItem(cellItem, from, CellCentre(destination), 0.0f, false);
    Land(cellItem, position);
}

void CellItemMovingAnimator::Land(const std::shared_ptr<ICellItem>& cellItem,
                                  const Platform::CellPosition& destination)
{
    Cell* cell = _s.Board.GetCell(destination);
    if (cell == nullptr)
    {
        return; // the board went away during the flight
    }
    if (cell->IsEmmpty())
    {
        _s.Board.SetCellItem(destination, cellItem);
        return;
    }
    // Something took the reserved cell meanwhile: never replace (and lose) it.
    if (Cell* freeCell = _s.Board.GetNearestFreeCell(destination))
    {
        _s.Board.SetCellItem(freeCell->Position(), cellItem);
        return;
    }
    _s.Log.Error(Platform::Format("No free cell left for {0}", ItemIdToName(cellItem->Id())));
}

// --- flights ---

Platform::Task<void> CellItemMovingAnimator::AnimatedMoveItem(std::shared_ptr<ICellItem> cellItem,
                                                              Platform::Vector3 from, Platform::Vector3 to,
                                                              float delaySeconds, bool needToScaleDown)
{
    if (const int64_t delayMs = SecondsToMs(delaySeconds); delayMs > 0)
    {
        co_await _s.Loop.Delay(delayMs);
    }
    if (cellItem == nullptr)
    {
        co_return;
    }
    // An item on the board leaves it when its flight starts.
    if (Cell* cell = cellItem->Cell();
        cell != nullptr && cell->CellItem() == cellItem && _s.Board.GetCell(cell->Position()) == cell)
    {
        _s.Board.ClearCell(cell->Position());
    }
    co_await Fly(SpriteOf(*cellItem), WorldToScreen(from), WorldToScreen(to), 0, FlightDurationMs,
                 needToScaleDown);
}

Platform::Task<void> CellItemMovingAnimator::AnimatedMoveItem(std::shared_ptr<ICellItem> cellItem,
                                                              const Cell& from, const Cell& to,
                                                              float delaySeconds)
{
    return AnimatedMoveItem(std::move(cellItem), CellCentre(from), CellCentre(to), delaySeconds, false);
}

Platform::Task<void> CellItemMovingAnimator::AnimatedMoveItem(ItemId itemId, int32_t level,
                                                              Platform::Vector3 from, Platform::Vector3 to,
                                                              float delaySeconds)
{
    return Fly(_s.SpritesConfig.GetTile(itemId, level), WorldToScreen(from), WorldToScreen(to),
               SecondsToMs(delaySeconds), FlightDurationMs, false);
}

void CellItemMovingAnimator::AnimatedMoveWitourWaiting(std::shared_ptr<ICellItem> cellItem,
                                                       Platform::Vector3 from, Platform::Vector3 to,
                                                       float delaySeconds, bool needToScaleDown)
{
    _flights.Spawn(AnimatedMoveItem(std::move(cellItem), from, to, delaySeconds, needToScaleDown));
}

Platform::Task<void> CellItemMovingAnimator::Fly(const std::string& sprite, Platform::Vector2 from,
                                                 Platform::Vector2 to, int64_t delayMs, int64_t durationMs,
                                                 bool needToScaleDown)
{
    PictureLease lease(_s.Pictures);
    FlightView& picture = lease.Picture();
    // A reused picture keeps its last scale: a shrunk one must come back at full size.
    picture.Scale = 1.0f;
    picture.Alpha = 1.0f;
    picture.SetSprite(sprite);
    FlightPath path{picture, from, to, _s.MainCamera};
    path.MoveTo(0.0f);

    // The setters capture one pointer each, so the tweens allocate nothing once the pool is warm.
    co_await Platform::TweenAwaiter(
        _s.Tweener.To([way = &path](float t) { way->MoveTo(t); }, 0.0f, 1.0f, static_cast<float>(durationMs))
            .SetEase(Platform::Ease::Linear)
            .SetDelay(static_cast<float>(delayMs))
            .SetTarget(&picture));
    if (needToScaleDown)
    {
        co_await Platform::TweenAwaiter(_s.Tweener
                                  .To([way = &path](float scale) { way->ShrinkTo(scale); }, 1.0f, 0.0f,
                                      static_cast<float>(ShrinkDurationMs))
                                  .SetEase(Platform::Ease::InQuad)
                                  .SetTarget(&picture));
    }
}

const std::string& CellItemMovingAnimator::SpriteOf(const ICellItem& cellItem) const
{
    if (const auto mergable = cellItem.GetAttribute<IMergable>())
    {
        return _s.SpritesConfig.GetTile(cellItem.Id(), mergable->Level());
    }
    return _s.SpritesConfig.GetTile(cellItem.Id(), 0);
}

} // namespace Hearthly::Merge

namespace Hearthly::Merge
{

void CellItemMovingAnimator::Run(Platform::Task<void> flow)
{
    _flights.Spawn(std::move(flow));
}

} // namespace Hearthly::Merge
