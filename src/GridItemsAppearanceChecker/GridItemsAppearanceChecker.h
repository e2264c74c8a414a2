#pragma once

#include "GridItemsAppearanceChecker/IGridItemsAppearance.h"

#include <cstdint>
#include <unordered_set>

namespace Hearthly::Merge
{
class Grid;
class ICellItem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::GridItemsAppearance
{

// Fills the record from the first complete board (the grid's Initialized, once) and then from every
// item set on a cell, whatever the cell.
class GridItemsAppearanceChecker final : public IGridItemsAppearance
{
  public:
    explicit GridItemsAppearanceChecker(Grid& grid);
    ~GridItemsAppearanceChecker() override;
    GridItemsAppearanceChecker(const GridItemsAppearanceChecker&) = delete;
    GridItemsAppearanceChecker& operator=(const GridItemsAppearanceChecker&) = delete;

    bool IsItemAppearedOnGrid(ItemId itemId, int32_t level) const override;
    std::vector<ItemId> GetAppearedDishes() const override;
    const GridItemsAppearanceCheckerModel& Model() const override { return _model; }
    void SetModel(GridItemsAppearanceCheckerModel model) override;
    Platform::Event<>& Changed() override { return _changed; }

    // Stops following the items set on the board.
    void Dispose();

  private:
    void OnGridInitialized();
    void Record(const ICellItem& item);
    static int64_t Key(ItemId id, int32_t level);

    Platform::Event<> _changed;
    GridItemsAppearanceCheckerModel _model;
    Grid& _grid;
    // The pairs of the list, for a constant-time duplicate check on every item set.
    std::unordered_set<int64_t> _known;
    Platform::Connection _initializedConnection;
    Platform::Connection _cellItemSetConnection;
};

} // namespace Hearthly::Merge::GridItemsAppearance
