/*
 * Looks an authored sender name up in a table whose index is the enumerator's value, so the names
 * must stay in enum order without gaps. An unlisted or differently cased name gives nullopt.
 */
#include "Core/GameMessageSender.h"

#include <array>

namespace Hearthly::Merge
{

std::optional<GameMessageSender> TryParseGameMessageSenderName(std::string_view name)
{
    static constexpr std::array<std::string_view, 13> Names{
        "Pot",        "Grid",       "Gems",        "Coins",    "Energy",       "Storage", "GoldChest",
        "WoodChest",  "StoneChest", "EnergyChest", "JugChest", "SeedBagChest", "XP"};
    for (std::size_t i = 0; i < Names.size(); ++i)
    {
        if (Names[i] == name)
        {
            return static_cast<GameMessageSender>(i);
        }
    }
    return std::nullopt;
}

} // namespace Hearthly::Merge
