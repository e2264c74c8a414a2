/*
 * Translates item kinds between stored numbers and names, with one table of pairs as the source.
 * Lookups by value use a binary search, lookups by name scan the rows, and the list of kinds is
 * built from the same rows at compile time. Values without a row are written as decimal numbers
 * and read back by TryParseItemId, while TryParseItemIdName accepts table names only. A new kind
 * needs a row at its place in value order.
 */
#include "Core/ItemId.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Hearthly::Merge
{

namespace
{

// One table row. The array's declared size must equal the number of rows: too small does not
// compile, and too large adds rows at the end with value 0 and an empty name, which breaks the
// ascending order the search relies on.
struct NamedItemId
{
    ItemId Id;
    std::string_view Name;
};

// Kept in value order: lookups by value use a binary search.
constexpr std::array<NamedItemId, 79> Names{{
    {ItemId::Log, "Log"},
    {ItemId::Stone, "Stone"},
    {ItemId::Clay, "Clay"},
    {ItemId::Coin, "Coin"},
    {ItemId::Gem, "Gem"},
    {ItemId::AppleTree, "AppleTree"},
    {ItemId::CornPlant, "CornPlant"},
    {ItemId::WheatPlant, "WheatPlant"},
    {ItemId::ObstacleStone1, "ObstacleStone1"},
    {ItemId::ObstacleStone2, "ObstacleStone2"},
    {ItemId::ObstacleStone3, "ObstacleStone3"},
    {ItemId::ObstacleWood1, "ObstacleWood1"},
    {ItemId::ObstacleWood2, "ObstacleWood2"},
    {ItemId::ObstacleWood3, "ObstacleWood3"},
    {ItemId::ObstacleClay1, "ObstacleClay1"},
    {ItemId::ObstacleClay2, "ObstacleClay2"},
    {ItemId::ObstacleClay3, "ObstacleClay3"},
    {ItemId::ChestStone, "ChestStone"},
    {ItemId::ChestGold, "ChestGold"},
    {ItemId::ChestWood, "ChestWood"},
    {ItemId::Jug, "Jug"},
    {ItemId::SeedsBag, "SeedsBag"},
    {ItemId::StarXp, "StarXp"},
    {ItemId::ChestEnergy, "ChestEnergy"},
    {ItemId::EnergyBall, "EnergyBall"},
    {ItemId::MagicFlower, "MagicFlower"},
    {ItemId::WoodPlank, "WoodPlank"},
    {ItemId::Brick1, "Brick1"},
    {ItemId::Cement1, "Cement1"},
    {ItemId::Apple, "Apple"},
    {ItemId::Corn, "Corn"},
    {ItemId::Wheat, "Wheat"},
    {ItemId::FlyingSeed, "FlyingSeed"},
    {ItemId::FlyingStar, "FlyingStar"},
    {ItemId::PlankWorkshop, "PlankWorkshop"},
    {ItemId::Cement1Workshop, "Cement1Workshop"},
    {ItemId::Brick1Workshop, "Brick1Workshop"},
    {ItemId::Pot, "Pot"},
    {ItemId::Bread, "Bread"},
    {ItemId::PopCorn, "PopCorn"},
    {ItemId::Omlet, "Omlet"},
    {ItemId::AppleJuce, "AppleJuce"},
    {ItemId::Cheese, "Cheese"},
    {ItemId::FishKebab, "FishKebab"},
    {ItemId::Cookie, "Cookie"},
    {ItemId::CornBread, "CornBread"},
    {ItemId::JamPancakes, "JamPancakes"},
    {ItemId::IceCream, "IceCream"},
    {ItemId::FichAndChips, "FichAndChips"},
    {ItemId::AppleCake, "AppleCake"},
    {ItemId::BreadedFish, "BreadedFish"},
    {ItemId::Fish, "Fish"},
    {ItemId::Milk, "Milk"},
    {ItemId::Egg, "Egg"},
    {ItemId::LockedCellMarker, "LockedCellMarker"},
    {ItemId::AppleWorkshop, "AppleWorkshop"},
    {ItemId::CornWorkshop, "CornWorkshop"},
    {ItemId::WheatWorkshop, "WheatWorkshop"},
    {ItemId::ClearLog, "ClearLog"},
    {ItemId::LogClearingWorkshop, "LogClearingWorkshop"},
    {ItemId::PlankPaintingWorkshop, "PlankPaintingWorkshop"},
    {ItemId::PaintedPlank, "PaintedPlank"},
    {ItemId::Brick2Workshop, "Brick2Workshop"},
    {ItemId::Brick3Workshop, "Brick3Workshop"},
    {ItemId::Brick2, "Brick2"},
    {ItemId::Brick3, "Brick3"},
    {ItemId::Cement2Workshop, "Cement2Workshop"},
    {ItemId::Cement3Workshop, "Cement3Workshop"},
    {ItemId::Cement2, "Cement2"},
    {ItemId::Cement3, "Cement3"},
    {ItemId::Crystal, "Crystal"},
    {ItemId::Tomato, "Tomato"},
    {ItemId::TomatoWorkshop, "TomatoWorkshop"},
    {ItemId::TomatoPlant, "TomatoPlant"},
    {ItemId::Sheriff, "Sheriff"},
    {ItemId::Dog, "Dog"},
    {ItemId::Chicken, "Chicken"},
    {ItemId::Cow, "Cow"},
    {ItemId::Cat, "Cat"},
}};

// Takes its size and order from the table, so the list of kinds cannot drift from the names and
// comes out ascending by value.
constexpr std::array<ItemId, Names.size()> MakeAll()
{
    std::array<ItemId, Names.size()> all{};
    for (std::size_t i = 0; i < Names.size(); ++i)
    {
        all[i] = Names[i].Id;
    }
    return all;
}

constexpr std::array<ItemId, Names.size()> All = MakeAll();

// The search lands on the first row whose value is not below the id, which need not be a match: 74
// lands on Sheriff (1000), and 1005 runs to the end. Hence the end test before the dereference and
// the equality test after it. The pointer refers to the static table and does not expire.
const NamedItemId* FindByValue(ItemId id)
{
    auto it = std::lower_bound(Names.begin(), Names.end(), id,
                               [](const NamedItemId& entry, ItemId value) { return entry.Id < value; });
    return it != Names.end() && it->Id == id ? &*it : nullptr;
}

} // namespace

std::string ItemIdToName(ItemId id)
{
    if (const NamedItemId* entry = FindByValue(id))
    {
        return std::string(entry->Name);
    }
    return std::to_string(static_cast<int32_t>(id));
}

// Scans row by row because the table is sorted by value, not by name. The comparison is exact, so
// "log" does not find Log.
std::optional<ItemId> TryParseItemIdName(std::string_view name)
{
    for (const NamedItemId& entry : Names)
    {
        if (entry.Name == name)
        {
            return entry.Id;
        }
    }
    return std::nullopt;
}

std::optional<ItemId> TryParseItemId(std::string_view text)
{
    if (auto named = TryParseItemIdName(text))
    {
        return named;
    }
    // An empty view may hold a null data pointer, so it is turned away before any pointer is
    // formed from it.
    if (text.empty())
    {
        return std::nullopt;
    }
    int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    // Parsing stops without an error at the first character that is not a digit, so "12abc" yields
    // 12 and is rejected only by the end test. A number beyond 32 bits sets the error, and a
    // leading space or plus sign is not accepted.
    if (error != std::errc() || end != last)
    {
        return std::nullopt;
    }
    // The number is not checked against the table: "29" gives Apple, and "74" gives a value that
    // names no kind. Callers that need a real kind must ask IsNamedItemId.
    return static_cast<ItemId>(value);
}

bool IsNamedItemId(ItemId id)
{
    return FindByValue(id) != nullptr;
}

std::span<const ItemId> AllItemIds()
{
    return All;
}

} // namespace Hearthly::Merge
