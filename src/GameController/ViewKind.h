#pragma once

#include "Core/ItemId.h"

#include <cstddef>
#include <string_view>

namespace Hearthly::Merge
{

// Which pool an item's view comes from. Each kind will get its own animated view; until then every
// kind is drawn by the static-sprite view, but the pools stay apart so a kind can be swapped alone.
enum class ViewKind
{
    StaticSprite,
    Wood,
    Stone,
    Clay,
    CoinGemFlower,
    Apple,
    Corn,
    Wheat,
    Obstacles,
    Chest,
    StarEnergy,
    Asteroid,
    Pot,
    Products,
    CellLock,
    Crystal,
};

inline constexpr std::size_t ViewKindCount = 16;

// The view kind of an item kind. Cookie, every value above Crystal and values that name no kind
// use the static-sprite view.
ViewKind GetViewKind(ItemId itemId);

// "Wood", "StaticSprite" ...: for logs and test output.
std::string_view ViewKindName(ViewKind kind);

} // namespace Hearthly::Merge
