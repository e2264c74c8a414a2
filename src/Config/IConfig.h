#pragma once

#include "Config/CharacterSprite.h"
#include "Config/CollectableResource.h"
#include "Config/MergableSprites.h"
#include "Config/Obstacle.h"
#include "Config/Workshop.h"
#include "Core/ItemId.h"

#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

// The main configuration of items and production.
class IConfig
{
public:
    virtual ~IConfig() = default;
    virtual const std::vector<Workshop>& ProducibleItemsConfig() const = 0;
    virtual const std::vector<CollectableResource>& CollectableResourcesConfig() const = 0;
    virtual const std::vector<MergableSprites>& MergableItemsConfig() const = 0;
    // The first record with that Id, or nullptr.
    virtual const MergableSprites* GetMergableSpritesConfig(ItemId itemId) const = 0;
    // Kinds that become collectable when a merge takes them past their last level.
    virtual const std::vector<ItemId>& CollectableItems() const = 0;
    virtual const std::vector<Obstacle>& Obstacles() const = 0;
    virtual const std::string& UnlockStarSprite() const = 0;
    virtual const std::string& SelectionSprite() const = 0;
    virtual const std::string& PotTile() const = 0;
    virtual const std::string& LockerTile() const = 0;
    virtual const std::vector<CharacterSprite>& CharacterSprites() const = 0;
};

} // namespace Hearthly::Merge::Config
