#include "UI/CharacterNames.h"

namespace Hearthly::Merge::Ui
{

std::string CharacterNames::Name(CharacterId characterId)
{
    // The character items carry the same names as the speakers.
    return ItemIdToName(ItemOf(characterId));
}

ItemId CharacterNames::ItemOf(CharacterId characterId)
{
    // The character items follow the enumeration in its order from the sheriff on.
    return static_cast<ItemId>(static_cast<int32_t>(ItemId::Sheriff) + static_cast<int32_t>(characterId));
}

} // namespace Hearthly::Merge::Ui
