#include "GameView/CellItemMovingAnimator.h"

#include "GameController/ISpritesConfig.h"
#include "GameModel/Cell.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IMergable.h"
#include "GameModel/IProducable.h"
#include "GameModel/Workshop.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"
#include "Platform/ITileMap.h"
#include "Platform/Scheduler.h"
#include "Platform/Tween/Tweener.h"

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

int64_t SecondsToMs(float seconds)
{
    return std::isfinite(seconds) && seconds > 0.0f ? static_cast<int64_t>(std::lround(seconds * 1000.0f)) : 0;
}

} // namespace

CellItemMovingAnimator::CellItemMovingAnimator(Grid& grid, const Platform::ITileMap& tileMap,
                                               const ISpritesConfig& spritesConfig, FlightView::Pool& pictures,
                                               Platform::Tweener& tweener, Platform::Scheduler& loop,
                                               Platform::Event<std::shared_ptr<Workshop>>& workshopCreated,
                                               Platform::ILog& log)
    : _grid(grid),
      _tileMap(tileMap),
      _spritesConfig(spritesConfig),
      _spritesPool(pictures),
      _tweener(tweener),
      _loop(loop),
      _log(log),
      _flights(&log)
{
    _subscriptions += _grid.ItemProduced().Subscribe(
        [this](const std::shared_ptr<ICellItem>& item, Cell* from, Cell* to) { Grid_ItemProduced(item, from, to); });
    _subscriptions += workshopCreated.Subscribe([this](const std::shared_ptr<Workshop>& workshop) {
        if (workshop == nullptr)
        {
            return;
        }
        _createdWorkshops.push_back(workshop);
        _subscriptions += workshop->ResourcesProduced().Subscribe(
            [this](IProducable& source, const std::shared_ptr<ICellItem>& item) {
                Workshop_ResourcesProduced(source, item);
            });
    });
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
    return _spritesPool.Active();
}

void CellItemMovingAnimator::Grid_ItemProduced(const std::shared_ptr<ICellItem>& cellItem, Cell* from, Cell* to)
{
    if (cellItem == nullptr || to == nullptr)
    {
        return;
    }
    // The grid has already reserved the destination.
    const Platform::CellPosition destination = to->Position();
    const Platform::Vector3 start = _tileMap.CellToWorld(from != nullptr ? from->Position() : destination);
    _flights.Spawn(Place(cellItem, start, destination));
}

void CellItemMovingAnimator::Workshop_ResourcesProduced(IProducable& source, const std::shared_ptr<ICellItem>& cellItem)
{
    if (cellItem == nullptr)
    {
        return;
    }
    ICellItem* workshopItem = source.ParentCellItem();
    Cell* workshopCell = workshopItem != nullptr ? workshopItem->Cell() : nullptr;
    if (workshopCell == nullptr)
    {
        _log.Error(Platform::Format("A workshop off the board produced {0}", ItemIdToName(cellItem->Id())));
        return;
    }
    // The workshop checked for room before producing; the nearest free cell is taken at once so
    // the products of one tap land on different cells.
    Cell* destination = _grid.GetNearestFreeCell(workshopCell->Position());
    if (destination == nullptr)
    {
        _log.Error(Platform::Format("No free cell for {0} from a workshop", ItemIdToName(cellItem->Id())));
        return;
    }
    destination->Occupy(cellItem);
    _flights.Spawn(Place(cellItem, _tileMap.CellToWorld(workshopCell->Position()), destination->Position()));
}

Platform::Task<void> CellItemMovingAnimator::Place(std::shared_ptr<ICellItem> cellItem, Platform::Vector3 from,
                                                   Platform::CellPosition destination)
{
    co_await AnimatedMoveItem(cellItem, from, _tileMap.CellToWorld(destination), 0.0f, false);
    Land(cellItem, destination);
}

void CellItemMovingAnimator::Land(const std::shared_ptr<ICellItem>& cellItem, const Platform::CellPosition& destination)
{
    Cell* cell = _grid.GetCell(destination);
    if (cell == nullptr)
    {
        return; // the board went away during the flight
    }
    if (cell->IsEmmpty())
    {
        _grid.SetCellItem(destination, cellItem);
        return;
    }
    // Something took the reserved cell meanwhile: never replace (and lose) it.
    if (Cell* freeCell = _grid.GetNearestFreeCell(destination))
    {
        _grid.SetCellItem(freeCell->Position(), cellItem);
        return;
    }
    _log.Error(Platform::Format("No free cell left for {0}", ItemIdToName(cellItem->Id())));
}

Platform::Task<void> CellItemMovingAnimator::AnimatedMoveItem(std::shared_ptr<ICellItem> cellItem,
                                                              Platform::Vector3 from, Platform::Vector3 to,
                                                              float delaySeconds, bool needToScaleDown)
{
    if (const int64_t delayMs = SecondsToMs(delaySeconds); delayMs > 0)
    {
        co_await _loop.Delay(delayMs);
    }
    if (cellItem == nullptr)
    {
        co_return;
    }
    // An item on the board leaves it when its flight starts.
    if (Cell* cell = cellItem->Cell(); cell != nullptr && cell->CellItem() == cellItem &&
                                       _grid.GetCell(cell->Position()) == cell)
    {
        _grid.ClearCell(cell->Position());
    }
    co_await Fly(SpriteOf(*cellItem), from, to, 0, needToScaleDown);
}

Platform::Task<void> CellItemMovingAnimator::AnimatedMoveItem(std::shared_ptr<ICellItem> cellItem, const Cell& from,
                                                              const Cell& to, float delaySeconds)
{
    return AnimatedMoveItem(std::move(cellItem), _tileMap.CellToWorld(from.Position()),
                            _tileMap.CellToWorld(to.Position()), delaySeconds, false);
}

Platform::Task<void> CellItemMovingAnimator::AnimatedMoveItem(ItemId itemId, int32_t level, Platform::Vector3 from,
                                                              Platform::Vector3 to, float delaySeconds)
{
    return Fly(_spritesConfig.GetTile(itemId, level), from, to, SecondsToMs(delaySeconds), false);
}

void CellItemMovingAnimator::AnimatedMoveWitourWaiting(std::shared_ptr<ICellItem> cellItem, Platform::Vector3 from,
                                                       Platform::Vector3 to, float delaySeconds)
{
    _flights.Spawn(AnimatedMoveItem(std::move(cellItem), from, to, delaySeconds, false));
}

Platform::Task<void> CellItemMovingAnimator::Fly(const std::string& sprite, Platform::Vector3 from, Platform::Vector3 to,
                                                 int64_t delayMs, bool needToScaleDown)
{
    PictureLease lease(_spritesPool);
    FlightView& picture = lease.Picture();
    // A reused picture keeps its last scale: a shrunk one must come back at full size.
    picture.Scale = 1.0f;
    picture.Alpha = 1.0f;
    picture.SetSprite(sprite);
    picture.Position = from;
    if (delayMs > 0)
    {
        co_await _loop.Delay(delayMs);
    }
    // The run loop keeps the flight's time; the tween only moves the picture between frames.
    _tweener.Move(picture.Position, to, static_cast<float>(FlightDurationMs)).SetEase(Platform::Ease::Linear);
    co_await _loop.Delay(FlightDurationMs);
    picture.Position = to;
    if (needToScaleDown)
    {
        _tweener.Scale(picture.Scale, 0.0f, static_cast<float>(ShrinkDurationMs)).SetEase(Platform::Ease::Linear);
        co_await _loop.Delay(ShrinkDurationMs);
        picture.Scale = 0.0f;
    }
}

const std::string& CellItemMovingAnimator::SpriteOf(const ICellItem& cellItem) const
{
    if (const auto mergable = cellItem.GetAttribute<IMergable>())
    {
        return _spritesConfig.GetTile(cellItem.Id(), mergable->Level());
    }
    return _spritesConfig.GetTile(cellItem.Id(), 0);
}

} // namespace Hearthly::Merge
