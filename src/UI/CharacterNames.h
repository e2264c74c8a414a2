#pragma once

#include "Core/CharacterId.h"
#include "Core/ItemId.h"

#include <string>

namespace Hearthly::Merge::Ui
{

// How the interface names the speakers of dialogs: by their enumerator's name ("Sheriff").
class CharacterNames
{
  public:
    static std::string Name(CharacterId characterId);
    // The board's item of the character (its portrait is looked up by it).
    static ItemId ItemOf(CharacterId characterId);
};

} // namespace Hearthly::Merge::Ui
