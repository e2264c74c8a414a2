#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Hearthly::Merge
{

// Who sent a game message: chooses the message's icon and what its button does. Stored as a number.
enum class GameMessageSender : int32_t
{
    Pot = 0,
    Grid = 1,
    Gems = 2,
    Coins = 3,
    Energy = 4,
    Storage = 5,
    GoldChest = 6,
    WoodChest = 7,
    StoneChest = 8,
    EnergyChest = 9,
    JugChest = 10,
    SeedBagChest = 11,
    XP = 12,
};

// Enumerator names only (authored content).
std::optional<GameMessageSender> TryParseGameMessageSenderName(std::string_view name);

} // namespace Hearthly::Merge
