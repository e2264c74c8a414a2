// The merge operations of the grid: the connected group of equal items and the three merges.

#include "Config/ConfigLookups.h"
#include "Config/IAsteroidsConfig.h"
#include "Config/IConfig.h"
#include "Core/GameMessageSender.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/CellItem.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/Chest.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellLocker.h"
#include "GameModel/IMergable.h"
#include "GameModel/IWorkshop.h"
#include "GameModel/Workshop.h"
#include "Platform/Format.h"
#include "Platform/ILocalisation.h"
#include "Platform/ILog.h"
#include "Platform/IRandom.h"

#include <algorithm>
#include <unordered_set>

namespace Hearthly::Merge
{

namespace
{

// An item without the attribute reads as level 0, which LevelUpCellItem then compares with the
// level count of the kind.
int32_t MergableLevel(const ICellItem& item)
{
    const auto mergable = item.GetAttribute<IMergable>();
    return mergable != nullptr ? mergable->Level() : 0;
}

bool IsOpenedChest(const ICellItem& item)
{
    const auto chest = item.GetAttribute<Chest>();
    return chest != nullptr && chest->IsOpened();
}

// StarXp and kinds without a case of their own speak as the wood chest, so the message has a
// sender for any id.
GameMessageSender OpenedChestSender(ItemId id)
{
    switch (id)
    {
    case ItemId::ChestStone:
        return GameMessageSender::StoneChest;
    case ItemId::ChestGold:
        return GameMessageSender::GoldChest;
    case ItemId::ChestWood:
        return GameMessageSender::WoodChest;
    case ItemId::Jug:
        return GameMessageSender::JugChest;
    case ItemId::SeedsBag:
        return GameMessageSender::SeedBagChest;
    case ItemId::StarXp:
        return GameMessageSender::WoodChest;
    case ItemId::ChestEnergy:
        return GameMessageSender::EnergyChest;
    default:
        return GameMessageSender::WoodChest;
    }
}

void EraseCell(std::vector<Cell*>& cells, const Cell* cell)
{
    std::erase(cells, cell);
}

} // namespace

int32_t Grid::GetLevelsCount(ItemId id) const
{
    return Config::ConfigLookups::GetTileLevels(_config, _chestsConfig, id);
}

bool Grid::HasWorkshopFor(ItemId id) const
{
    return Config::ConfigLookups::HasWorkshopForResource(_config, id);
}

// Answers come from a cache inside the cell, valid for one value of _searchEpoch. Items that
// change within an epoch are not noticed, so a new search has to go through GetAllNeighbours,
// which moves the epoch on.
const Cell::MergeProbe& Grid::Probe(const Cell& cell) const
{
    Cell::MergeProbe& probe = cell._mergeProbe;
    if (probe.Epoch == _searchEpoch)
    {
        return probe;
    }
    // The reset also drops InGroup, so marks of an earlier search cannot hide a cell from this
    // one. The epoch is stamped before the empty check, so empty cells are cached too.
    probe = {};
    probe.Epoch = _searchEpoch;
    const auto& item = cell.CellItem();
    if (item == nullptr)
    {
        return probe;
    }
    probe.Id = item->Id();
    // One pass, plain casts: the search reads every cell of a group several times.
    const IMergable* mergable = nullptr;
    const Chest* chest = nullptr;
    // The first match of each type wins, as in GetAttribute, so the probe agrees with the checks
    // in TryMerge and GetMergeCells.
    for (const auto& attribute : item->Attributes())
    {
        if (mergable == nullptr)
        {
            mergable = dynamic_cast<const IMergable*>(attribute.get());
        }
        if (chest == nullptr)
        {
            chest = dynamic_cast<const Chest*>(attribute.get());
        }
    }
    probe.Mergable = mergable != nullptr;
    probe.Level = mergable != nullptr ? mergable->Level() : 0;
    probe.OpenedChest = chest != nullptr && chest->IsOpened();
    return probe;
}

// Fills the array from the front and returns how many entries are valid; those past the count are
// not written. A neighbour counts when kind and level match and it is not an opened chest.
size_t Grid::GetNeighboursForCell(const Cell& cell, Cell* (&neighbours)[4]) const
{
    const Cell::MergeProbe& self = Probe(cell);
    if (!self.Mergable)
    {
        return 0;
    }
    size_t count = 0;
    for (Cell* other : cell._sides) // left, right, down, up
    {
        if (other == nullptr || other->IsEmpty())
        {
            continue;
        }
        const Cell::MergeProbe& probe = Probe(*other);
        if (probe.Id == self.Id && !probe.OpenedChest && probe.Mergable && probe.Level == self.Level)
        {
            neighbours[count++] = other;
        }
    }
    return count;
}

// Depth first: each merging neighbour not yet in the list is appended and visited at once. An
// explicit stack keeps exactly that order without recursing, so a board-sized group of equal items
// cannot exhaust the call stack.
std::vector<Cell*> Grid::GetAllNeighbours(Cell* cell) const
{
    std::vector<Cell*> result;
    if (cell == nullptr)
    {
        return result;
    }
    // One increment makes the probes of the whole board stale at once, so no pass is needed to
    // clear old marks.
    ++_searchEpoch;
    struct Frame
    {
        Cell* Neighbours[4];
        size_t Count;
        size_t Next;
    };
    std::vector<Frame> stack;
    stack.push_back({});
    // The start cell is not listed here; it joins when a neighbour names it in turn. For a cell T
    // with one equal neighbour A the result is A, T, while a cell without equal neighbours gives
    // an empty list.
    stack.back().Count = GetNeighboursForCell(*cell, stack.back().Neighbours);
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (top.Next == top.Count)
        {
            stack.pop_back();
            continue;
        }
        // Next moves on before the new frame is pushed, so this frame resumes with its following
        // neighbour once the deeper ones are popped.
        Cell* neighbour = top.Neighbours[top.Next++];
        Cell::MergeProbe& probe = neighbour->_mergeProbe; // probed when it was named a neighbour
        if (probe.InGroup)
        {
            continue;
        }
        // Marking on append keeps the list free of duplicates and gives each cell at most one
        // frame from here, which is what ends the loop on rings of equal items.
        probe.InGroup = true;
        result.push_back(neighbour);
        Frame frame{};
        frame.Count = GetNeighboursForCell(*neighbour, frame.Neighbours);
        stack.push_back(frame); // may move the stack: `top` is not used after this
    }
    return result;
}

// The search starts at the target because the source may stand anywhere on the board; a source it
// did not reach goes last. A target with one equal neighbour and a distant source makes a group of
// three, the smallest that merges.
std::vector<Cell*> Grid::BuildMergeGroup(Cell* source, Cell* target) const
{
    std::vector<Cell*> group = GetAllNeighbours(target);
    if (std::find(group.begin(), group.end(), source) == group.end())
    {
        group.push_back(source);
    }
    return group;
}

// Fives are taken first because five items give two results and three give one. Nine items make
// one five and one three: 3 produced, 8 consumed, 1 left over. Crystals merge in threes only, so
// five of them give 1 and leave 2.
Grid::MergeCounts Grid::CountMerge(ItemId id, int32_t groupSize)
{
    MergeCounts counts;
    counts.Fives = id == ItemId::Crystal ? 0 : groupSize / 5;
    counts.Threes = (groupSize - 5 * counts.Fives) / 3;
    counts.Produced = counts.Threes + 2 * counts.Fives;
    counts.Consumed = 5 * counts.Fives + 3 * counts.Threes;
    counts.Leftover = groupSize - counts.Consumed;
    return counts;
}

// Answers which cells a merge would involve without changing an item or sending a message. Unlike
// TryMerge it accepts the same cell twice and then returns the group around that cell.
std::vector<Cell*> Grid::GetMergeCells(Cell* cell1, Cell* cell2) const
{
    if (cell1 == nullptr || cell2 == nullptr || cell1->IsEmpty() || cell2->IsEmpty())
    {
        return {};
    }
    const ICellItem& item1 = *cell1->CellItem();
    const ICellItem& item2 = *cell2->CellItem();
    if (item1.Id() != item2.Id())
    {
        return {};
    }
    const auto mergable1 = item1.GetAttribute<IMergable>();
    if (mergable1 == nullptr)
    {
        return {};
    }
    const int32_t levels = GetLevelsCount(item1.Id());
    // A top-level item merges only if its kind has a workshop to turn into. With 5 levels, level 4
    // passes and level 5 needs the workshop; kinds with a single level are not capped here.
    if (levels > 1 && mergable1->Level() >= levels && !HasWorkshopFor(item1.Id()))
    {
        return {};
    }
    // A second item without the attribute passes this test, but the search from its cell finds
    // nothing, so the group stays below three.
    if (const auto mergable2 = item2.GetAttribute<IMergable>();
        mergable2 != nullptr && mergable2->Level() != mergable1->Level())
    {
        return {};
    }
    if (item1.HasAttribute<Chest>() && item2.HasAttribute<Chest>() &&
        (IsOpenedChest(item1) || IsOpenedChest(item2)))
    {
        return {};
    }
    std::vector<Cell*> group = BuildMergeGroup(cell1, cell2);
    if (group.size() < 3)
    {
        return {};
    }
    return group;
}

// The first cell is the source and the second the target, where the result is placed. The refusals
// in this method come before any cell is changed.
Grid::CellItemList Grid::TryMerge(Cell* cell1, Cell* cell2)
{
    if (cell1 == cell2 || cell1 == nullptr || cell2 == nullptr || cell1->IsEmpty() || cell2->IsEmpty())
    {
        return {};
    }
    // Held for the whole merge: the cells drop them as they are emptied.
    const CellItemPtr item1 = cell1->CellItem();
    const CellItemPtr item2 = cell2->CellItem();
    if (item1->Id() != item2->Id())
    {
        return {};
    }
    const auto mergable1 = item1->GetAttribute<IMergable>();
    const auto mergable2 = item2->GetAttribute<IMergable>();
    if (mergable1 == nullptr || mergable2 == nullptr || mergable1->Level() != mergable2->Level())
    {
        return {};
    }
    const bool bothChests = item1->HasAttribute<Chest>() && item2->HasAttribute<Chest>();
    if (bothChests && (IsOpenedChest(*item1) || IsOpenedChest(*item2)))
    {
        // This is the one refusal that tells the player why nothing merged.
        SendOpenedChestsMessage(item1->Id());
        return {};
    }
    const ItemId id = item1->Id();
    const int32_t level = mergable1->Level();
    const int32_t levels = GetLevelsCount(id);
    if (levels > 1 && level >= levels && !HasWorkshopFor(id))
    {
        return {};
    }
    std::vector<Cell*> group = BuildMergeGroup(cell1, cell2);
    if (group.size() < 3)
    {
        return {};
    }
    // The three merges use the factory unchecked, so its absence has to be caught while the items
    // are still in place.
    if (_cellItemsFactory == nullptr)
    {
        _log.Error("Grid: no item factory to merge with");
        return {};
    }
    const MergeCounts counts = CountMerge(id, static_cast<int32_t>(group.size()));
    // Unopened star chests from level 3 up become locked markers; lower stars fall through to the
    // ordinary level-up.
    if (bothChests && id == ItemId::FlyingStar && level >= 3)
    {
        return StarMerge(cell2, group, counts);
    }
    if (id == ItemId::FlyingSeed)
    {
        return SeedMerge(cell2, group, counts);
    }
    return LevelUpMerge(cell2, std::move(group), counts);
}

// Levels up the target and Produced - 1 other cells, keeps Leftover items and empties the rest.
// With nine items that is the target and two others levelled, one kept and five emptied.
Grid::CellItemList Grid::LevelUpMerge(Cell* target, std::vector<Cell*> group, const MergeCounts& counts)
{
    CellItemPtr created = LevelUpCellItem(target->CellItem(), target);
    // The caller gets only the item on the target; the event at the end carries all the levelled
    // items.
    CellItemList result{created};
    CellItemList produced{created};

    EraseCell(group, target);
    std::vector<Cell*> levelled;
    for (Cell* cell : group)
    {
        if (static_cast<int32_t>(levelled.size()) >= counts.Produced - 1)
        {
            break;
        }
        const auto& item = cell->CellItem();
        // A skipped cell stays in the group, so it can still be kept or emptied below.
        if (item == nullptr || !item->HasAttribute<IMergable>() || IsOpenedChest(*item))
        {
            continue;
        }
        produced.push_back(LevelUpCellItem(item, cell));
        levelled.push_back(cell);
    }
    if (!levelled.empty())
    {
        const std::unordered_set<const Cell*> done(levelled.begin(), levelled.end());
        std::erase_if(group, [&](const Cell* cell) { return done.contains(cell); });
    }
    // The clamp keeps the erase within the group. The cells erased from the list here are the ones
    // that keep their items.
    const auto keep = std::min(group.size(), static_cast<size_t>(std::max(counts.Leftover, 0)));
    group.erase(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(keep));
    for (Cell* cell : group)
    {
        // Emptied directly: one StateChanged for the whole merge. The item is not told.
        cell->Clear();
    }
    // Clearing the cells directly leaves the free-cell cache outdated, so it is marked here,
    // before the handlers run and may ask for free cells.
    _isFreeCellsDirty = true;
    _stateChanged.Raise();
    _itemsProducedByMerge.Raise(produced);
    return result;
}

// Builds a new item from the old one instead of changing it in place. Below the top level it gains
// a level; at the top it may become a workshop, a collectable resource or both, as the two checks
// are independent.
Grid::CellItemPtr Grid::LevelUpCellItem(const CellItemPtr& item, Cell* cell)
{
    const CellItemPtr old = item; // the cell lets go of it below
    std::shared_ptr<CellItem> created = _cellItemsFactory->Create();
    ClearCell(cell->Position());
    created->Init(*old);
    const int32_t levels = GetLevelsCount(old->Id());
    if (MergableLevel(*old) < levels)
    {
        if (const auto mergable = created->GetAttribute<IMergable>())
        {
            // LevelUp does not check the cap, hence the comparison above. Its LevelUpped handlers
            // run while the new item is not yet on the board.
            mergable->LevelUp();
        }
    }
    else
    {
        if (HasWorkshopFor(old->Id()))
        {
            if (const auto workshop = created->ConvertToWorkshop())
            {
                workshop->StartProducing();
            }
        }
        const auto& collectable = _config.CollectableItems();
        if (std::find(collectable.begin(), collectable.end(), old->Id()) != collectable.end())
        {
            created->MakeCollectableResource();
        }
    }
    SetCellItem(cell->Position(), created);
    // Announced after placement, so handlers find the item on its cell.
    created->InvokeCreationCompleted();
    return created;
}

// Consumes the first seeds of the group, so the leftovers are its last ones. Four seeds give one
// plant and leave the fourth; five give two plants and leave none.
Grid::CellItemList Grid::SeedMerge(Cell* target, const std::vector<Cell*>& group, const MergeCounts& counts)
{
    std::vector<Cell*> emptied;
    for (int32_t i = 0; i < counts.Consumed && i < static_cast<int32_t>(group.size()); ++i)
    {
        ClearCell(group[static_cast<size_t>(i)]->Position());
        emptied.push_back(group[static_cast<size_t>(i)]);
    }
    CellItemList plants;
    for (int32_t i = 0; i < counts.Produced; ++i)
    {
        std::shared_ptr<CellItem> plant = _cellItemsFactory->Create();
        // The upper bound is exclusive, as the index drawn in StarMerge also requires, so the
        // draws are 0, 1 and 2, and 0 gives the apple tree.
        const int32_t draw = _random.Range(0, 3);
        plant->Init(draw == 1 ? ItemId::CornPlant : draw == 2 ? ItemId::WheatPlant : ItemId::AppleTree);
        plant->MakeMergable();
        plant->MakeDraggable();
        plant->MakeStorehouseItem();
        // The first plant takes the target if its seed was consumed; the target is then occupied,
        // and later plants go to the nearest free cell.
        Cell* place = target->IsEmpty() ? target : GetNearestFreeCell(target->Position());
        if (place == nullptr)
        {
            // Only when emptied cells of the group are not open yet: a plant takes the place of a
            // consumed seed rather than being lost.
            const auto stillEmpty = std::find_if(emptied.begin(), emptied.end(),
                                                 [](const Cell* c) { return c->IsEmpty() && !c->IsBusy(); });
            place = stillEmpty != emptied.end() ? *stillEmpty : nullptr;
        }
        if (place == nullptr)
        {
            _log.Error("Grid: no cell for a plant of a seed merge");
            continue;
        }
        SetCellItem(place->Position(), plant);
        plants.push_back(plant);
    }
    _itemsProducedByMerge.Raise(plants);
    return plants;
}

Grid::CellItemList Grid::StarMerge(Cell* target, const std::vector<Cell*>& group, const MergeCounts& counts)
{
    // Checked before any cell is cleared, so an empty list costs the player no stars.
    const auto& available = _asteroidsConfig.AvailableItems();
    if (available.empty())
    {
        _log.Error("Grid: the asteroid list is empty, the stars do not merge");
        return {};
    }
    // The stars that stay are the first ones of the group other than the target, whose place is
    // always filled with a marker.
    std::vector<Cell*> places;
    size_t kept = 0;
    const auto keep = static_cast<size_t>(std::max(counts.Leftover, 0));
    for (Cell* cell : group)
    {
        if (cell != target && kept < keep)
        {
            ++kept;
            continue;
        }
        ClearCell(cell->Position());
        if (cell != target)
        {
            places.push_back(cell);
        }
    }
    CellItemList result;
    Cell* place = target;
    size_t nextPlace = 0;
    // Five stars give two markers, one on the target and one on the first other cleared cell; the
    // remaining three cells stay empty.
    for (int32_t i = 0; i < counts.Produced && place != nullptr; ++i)
    {
        const Item& drawn =
            available[static_cast<size_t>(_random.Range(0, static_cast<int32_t>(available.size())))];
        std::shared_ptr<CellItem> hidden = _cellItemsFactory->Create();
        hidden->Init(drawn.Id);
        hidden->MakeAttributes(drawn.Id, drawn.Level);
        // A locked cell with an item on it is what MagicFlowerAttribute looks for, so the lock and
        // the marker belong together.
        place->Lock();
        std::shared_ptr<CellItem> marker = _cellItemsFactory->Create();
        marker->Init(ItemId::LockedCellMarker);
        if (const auto locker = marker->MakeCellLocker())
        {
            // The drawn item is not placed on the board; the marker's locker holds it.
            locker->SetLockedCellItem(hidden);
        }
        marker->InvokeCreationCompleted();
        SetCellItem(place->Position(), marker);
        result.push_back(marker);
        place = nextPlace < places.size() ? places[nextPlace++] : nullptr;
    }
    return result;
}

// The kind only selects the sender. The text is the same for each chest, and the button runs an
// empty callback.
void Grid::SendOpenedChestsMessage(ItemId id)
{
    _gameMessages.SendGameMessage(
        "", _localisation.GetTranslation("Game Messages/GameMessage_OpenedChests_Text"),
        _localisation.GetTranslation("Game Messages/GameMessage_WaitForTask_ButtonText"),
        OpenedChestSender(id), [] {});
}

} // namespace Hearthly::Merge
