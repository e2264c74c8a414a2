/*
 * Keeps the main configuration in public fields and shows most of it to readers through IConfig.
 * The list and string getters return references to the fields themselves, so nothing is copied,
 * and a reference is good only while this object lives. Refilling a list invalidates references to
 * its old elements.
 */
#pragma once

#include "Config/Building.h"
#include "Config/IConfig.h"

#include <cstdint>

namespace Hearthly::Merge::Config
{

// The authored main configuration; fields in authored order.
class GameConfig : public IConfig
{
public:
    // Drawn on a cell reserved for an item in flight.
    std::string _occupiedCellIndicator;
    std::vector<ItemId> _collectableItems;
    std::string _unlockStar;
    std::string _potSprite;
    std::string _selectionSprite;
    std::string _lockerTile;
    std::vector<CharacterSprite> _characterSprites;
    // Read by no rule: cell prices come from the cell-unlock configuration.
    int32_t _unlockCellPrice = 100;
    std::vector<Workshop> Workshops;
    std::vector<CollectableResource> Resources;
    // The member has the same name as its type and hides it inside the class, so the type must be
    // written as Config::MergableSprites here and in the getters below.
    std::vector<Config::MergableSprites> MergableSprites;
    // No getter in this class returns the buildings; they are read from the field.
    std::vector<Building> Buildings;
    std::vector<Obstacle> _obstacles;

    // These two getters do not override anything, so callers need a GameConfig rather than an
    // IConfig.
    const std::string& OccupiedCellIndicator() const { return _occupiedCellIndicator; }
    int32_t UnlockCellPrice() const { return _unlockCellPrice; }

    const std::vector<Workshop>& ProducibleItemsConfig() const override { return Workshops; }
    const std::vector<CollectableResource>& CollectableResourcesConfig() const override { return Resources; }
    const std::vector<Config::MergableSprites>& MergableItemsConfig() const override { return MergableSprites; }
    const Config::MergableSprites* GetMergableSpritesConfig(ItemId itemId) const override;
    const std::vector<ItemId>& CollectableItems() const override { return _collectableItems; }
    const std::vector<Obstacle>& Obstacles() const override { return _obstacles; }
    const std::string& UnlockStarSprite() const override { return _unlockStar; }
    const std::string& SelectionSprite() const override { return _selectionSprite; }
    const std::string& PotTile() const override { return _potSprite; }
    const std::string& LockerTile() const override { return _lockerTile; }
    const std::vector<CharacterSprite>& CharacterSprites() const override { return _characterSprites; }
};

} // namespace Hearthly::Merge::Config
