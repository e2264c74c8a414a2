/*
 * Maps a kind to its workshop kind through one switch that gives an answer for every value. The
 * listed workshops return themselves, so a second call changes nothing: Log gives
 * LogClearingWorkshop, which gives LogClearingWorkshop again.
 */
#include "Core/WorkshopKinds.h"

namespace Hearthly::Merge
{

ItemId WorkshopKindFor(ItemId id)
{
    switch (id)
    {
    case ItemId::Log: return ItemId::LogClearingWorkshop;
    case ItemId::Stone: return ItemId::Cement1Workshop;
    case ItemId::Clay: return ItemId::Brick1Workshop;
    case ItemId::AppleTree: return ItemId::AppleWorkshop;
    case ItemId::CornPlant: return ItemId::CornWorkshop;
    case ItemId::WheatPlant: return ItemId::WheatWorkshop;
    case ItemId::WoodPlank: return ItemId::PlankPaintingWorkshop;
    case ItemId::Brick1: return ItemId::Brick2Workshop;
    case ItemId::Cement1: return ItemId::Cement2Workshop;
    case ItemId::Brick2: return ItemId::Brick3Workshop;
    case ItemId::Cement2: return ItemId::Cement3Workshop;
    case ItemId::Cement1Workshop:
    case ItemId::Brick1Workshop:
    case ItemId::AppleWorkshop:
    case ItemId::CornWorkshop:
    case ItemId::WheatWorkshop:
    case ItemId::LogClearingWorkshop:
    case ItemId::PlankPaintingWorkshop:
    case ItemId::Brick2Workshop:
    case ItemId::Brick3Workshop:
    case ItemId::Cement2Workshop:
    case ItemId::Cement3Workshop: return id;
    // PlankWorkshop has no case of its own and keeps its value through this branch. Values that
    // name no kind end here too, so a caller cannot detect an unknown id from the result.
    default: return ItemId::PlankWorkshop;
    }
}

} // namespace Hearthly::Merge
