/*
 * Maps item kinds to the view pool that serves them, and view kinds to printable names. Both are
 * plain switches without state. Items are grouped by material or role, so logs, planks and their
 * workshops, for instance, share one kind. A new view kind needs an enumerator, a name here and a
 * matching change to ViewKindCount, which is a separate hand-written number.
 */
#include "GameController/ViewKind.h"

namespace Hearthly::Merge
{

ViewKind GetViewKind(ItemId itemId)
{
    switch (itemId)
    {
    case ItemId::Log:
    case ItemId::WoodPlank:
    case ItemId::PlankWorkshop:
    case ItemId::ClearLog:
    case ItemId::LogClearingWorkshop:
    case ItemId::PlankPaintingWorkshop:
    case ItemId::PaintedPlank:
        return ViewKind::Wood;
    case ItemId::Stone:
    case ItemId::Cement1:
    case ItemId::Cement1Workshop:
    case ItemId::Cement2Workshop:
    case ItemId::Cement3Workshop:
    case ItemId::Cement2:
    case ItemId::Cement3:
        return ViewKind::Stone;
    case ItemId::Clay:
    case ItemId::Brick1:
    case ItemId::Brick1Workshop:
    case ItemId::Brick2Workshop:
    case ItemId::Brick3Workshop:
    case ItemId::Brick2:
    case ItemId::Brick3:
        return ViewKind::Clay;
    case ItemId::Coin:
    case ItemId::Gem:
    case ItemId::MagicFlower:
        return ViewKind::CoinGemFlower;
    // AppleCake and AppleJuce are not in this group but under Products; CornBread and PopCorn are
    // likewise kept apart from Corn.
    case ItemId::AppleTree:
    case ItemId::Apple:
    case ItemId::AppleWorkshop:
        return ViewKind::Apple;
    case ItemId::CornPlant:
    case ItemId::Corn:
    case ItemId::CornWorkshop:
        return ViewKind::Corn;
    case ItemId::WheatPlant:
    case ItemId::Wheat:
    case ItemId::WheatWorkshop:
        return ViewKind::Wheat;
    // The nine obstacles share one kind whatever their material; none of them uses the Wood, Stone
    // or Clay pool.
    case ItemId::ObstacleStone1:
    case ItemId::ObstacleStone2:
    case ItemId::ObstacleStone3:
    case ItemId::ObstacleWood1:
    case ItemId::ObstacleWood2:
    case ItemId::ObstacleWood3:
    case ItemId::ObstacleClay1:
    case ItemId::ObstacleClay2:
    case ItemId::ObstacleClay3:
        return ViewKind::Obstacles;
    case ItemId::ChestStone:
    case ItemId::ChestGold:
    case ItemId::ChestWood:
    // Jug and SeedsBag are treated as chests.
    case ItemId::Jug:
    case ItemId::SeedsBag:
    case ItemId::ChestEnergy:
        return ViewKind::Chest;
    case ItemId::StarXp:
    case ItemId::EnergyBall:
    // FlyingSeed goes with the star and energy items, while FlyingStar has a kind of its own.
    case ItemId::FlyingSeed:
        return ViewKind::StarEnergy;
    case ItemId::FlyingStar:
        return ViewKind::Asteroid;
    case ItemId::Pot:
        return ViewKind::Pot;
    case ItemId::Bread:
    case ItemId::PopCorn:
    case ItemId::Omlet:
    case ItemId::AppleJuce:
    case ItemId::Cheese:
    case ItemId::FishKebab:
    case ItemId::CornBread:
    case ItemId::JamPancakes:
    case ItemId::IceCream:
    case ItemId::FichAndChips:
    case ItemId::AppleCake:
    case ItemId::BreadedFish:
    case ItemId::Fish:
    case ItemId::Milk:
    case ItemId::Egg:
        return ViewKind::Products;
    case ItemId::LockedCellMarker:
        return ViewKind::CellLock;
    case ItemId::Crystal:
        return ViewKind::Crystal;
    // A newly added item lands here without a compile error until it is given a case.
    default:
        return ViewKind::StaticSprite;
    }
}

// The names are string literals, so the returned view stays valid for the whole run.
std::string_view ViewKindName(ViewKind kind)
{
    // There is no default label, so compilers that check switches over enums can warn about a kind
    // without a name.
    switch (kind)
    {
    case ViewKind::StaticSprite:
        return "StaticSprite";
    case ViewKind::Wood:
        return "Wood";
    case ViewKind::Stone:
        return "Stone";
    case ViewKind::Clay:
        return "Clay";
    case ViewKind::CoinGemFlower:
        return "CoinGemFlower";
    case ViewKind::Apple:
        return "Apple";
    case ViewKind::Corn:
        return "Corn";
    case ViewKind::Wheat:
        return "Wheat";
    case ViewKind::Obstacles:
        return "Obstacles";
    case ViewKind::Chest:
        return "Chest";
    case ViewKind::StarEnergy:
        return "StarEnergy";
    case ViewKind::Asteroid:
        return "Asteroid";
    case ViewKind::Pot:
        return "Pot";
    case ViewKind::Products:
        return "Products";
    case ViewKind::CellLock:
        return "CellLock";
    case ViewKind::Crystal:
        return "Crystal";
    }
    // Reached only by a value that matches no enumerator, such as one cast from a number.
    return "Unknown";
}

} // namespace Hearthly::Merge
