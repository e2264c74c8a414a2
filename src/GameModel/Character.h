#pragma once

#include "GameModel/CellItemAttribute.h"
#include "GameModel/ICharacter.h"

#include <memory>

namespace Hearthly::Merge
{

// A character on the board; feeding lives in the feeding system.
class Character : public ICharacter, public CellItemAttribute
{
public:
    class Factory
    {
    public:
        std::shared_ptr<Character> Create() { return std::make_shared<Character>(); }
    };
};

} // namespace Hearthly::Merge
