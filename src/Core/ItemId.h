#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Hearthly::Merge
{

// Every kind of thing on the board, in the store, in tasks or rewards. The numbers are stored in
// saves and configuration, so they never change; gaps are intentional.
enum class ItemId : int32_t
{
    Log = 0,
    Stone = 1,
    Clay = 2,
    Coin = 3,
    Gem = 4,
    AppleTree = 5,
    CornPlant = 6,
    WheatPlant = 7,
    ObstacleStone1 = 8,
    ObstacleStone2 = 9,
    ObstacleStone3 = 10,
    ObstacleWood1 = 11,
    ObstacleWood2 = 12,
    ObstacleWood3 = 13,
    ObstacleClay1 = 14,
    ObstacleClay2 = 15,
    ObstacleClay3 = 16,
    ChestStone = 17,
    ChestGold = 18,
    ChestWood = 19,
    Jug = 20,
    SeedsBag = 21,
    StarXp = 22,
    ChestEnergy = 23,
    EnergyBall = 24,
    MagicFlower = 25,
    WoodPlank = 26,
    Brick1 = 27,
    Cement1 = 28,
    Apple = 29,
    Corn = 30,
    Wheat = 31,
    FlyingSeed = 32,
    FlyingStar = 33,
    PlankWorkshop = 34,
    Cement1Workshop = 35,
    Brick1Workshop = 36,
    Pot = 37,
    Bread = 38,
    PopCorn = 39,
    Omlet = 40,
    AppleJuce = 41,
    Cheese = 42,
    FishKebab = 43,
    Cookie = 44,
    CornBread = 45,
    JamPancakes = 46,
    IceCream = 47,
    FichAndChips = 48,
    AppleCake = 49,
    BreadedFish = 50,
    Fish = 51,
    Milk = 52,
    Egg = 53,
    LockedCellMarker = 54,
    AppleWorkshop = 55,
    CornWorkshop = 56,
    WheatWorkshop = 57,
    ClearLog = 58,
    LogClearingWorkshop = 59,
    PlankPaintingWorkshop = 60,
    PaintedPlank = 61,
    Brick2Workshop = 62,
    Brick3Workshop = 63,
    Brick2 = 64,
    Brick3 = 65,
    Cement2Workshop = 66,
    Cement3Workshop = 67,
    Cement2 = 68,
    Cement3 = 69,
    Crystal = 70,
    Tomato = 71,
    TomatoWorkshop = 72,
    TomatoPlant = 73,
    Sheriff = 1000,
    Dog = 1001,
    Chicken = 1002,
    Cow = 1003,
    Cat = 1004,
};

// The enumerator's name ("Log"), or the decimal number for a value that names no kind ("74"), so
// that every value survives a round trip through saved dictionary keys.
std::string ItemIdToName(ItemId id);

// Inverse of ItemIdToName: an exact, case-sensitive enumerator name or a decimal 32-bit number.
std::optional<ItemId> TryParseItemId(std::string_view text);

// Enumerator names only; authored content must name its kinds.
std::optional<ItemId> TryParseItemIdName(std::string_view name);

// True when the value is one of the enumerators above.
bool IsNamedItemId(ItemId id);

// All named kinds, in value order.
std::span<const ItemId> AllItemIds();

} // namespace Hearthly::Merge
