/*
 * Answers sprite lookups by trying several configuration sources in a fixed order. A tile request
 * goes through characters, the lock marker, the pot, obstacles, merge chains, collectable
 * resources, chests and workshops, and the first match decides. The results are references to
 * configured strings or to a shared empty name, so the configurations must outlive whoever keeps
 * one. Level counts and remove-type sprites are passed on to the helpers that know them.
 */
#include "GameController/SpritesConfigAggregator.h"

#include "Config/ConfigLookups.h"
#include "Config/GameConfig.h"
#include "Config/IChestsConfig.h"
#include "Config/IRemoveTypesConfig.h"

#include <algorithm>

namespace Hearthly::Merge
{

namespace
{

const std::string& NoSprite()
{
    static const std::string none;
    return none;
}

// Levels 0 and 1 both show the first entry; a level past the end shows the last.
template <typename T> const T& AtLevel(const std::vector<T>& entries, int32_t level)
{
    // Entries must not be empty, since size() - 1 would wrap around and the index would go out of
    // range; both callers check first. With three entries, level 2 gives index 1, and level 5
    // gives index 4, which is cut to 2.
    const size_t index = level < 2 ? 0 : static_cast<size_t>(level) - 1;
    return entries[std::min(index, entries.size() - 1)];
}

bool IsCharacter(ItemId id)
{
    // Relies on the character ids being one unbroken run from Sheriff to Cat, both included; an id
    // inserted between them counts as a character.
    const auto value = static_cast<int32_t>(id);
    return value >= static_cast<int32_t>(ItemId::Sheriff) && value <= static_cast<int32_t>(ItemId::Cat);
}

} // namespace

// Keeps the address of the indicator name held by the configuration, not a copy.
SpritesConfigAggregator::SpritesConfigAggregator(const Config::GameConfig& config,
                                                 const Config::IChestsConfig& chestsConfig,
                                                 const Config::IRemoveTypesConfig& removeTypesConfig)
    : _config(config), _chestsConfig(chestsConfig), _removeTypesConfig(removeTypesConfig),
      _occupiedCellTile(&config.OccupiedCellIndicator())
{
}

// For a configuration that is not a GameConfig: the caller supplies the occupied-cell tile, which
// is stored here and pointed to, so both constructors leave the same pointer to read.
SpritesConfigAggregator::SpritesConfigAggregator(const Config::IConfig& config,
                                                 const Config::IChestsConfig& chestsConfig,
                                                 const Config::IRemoveTypesConfig& removeTypesConfig,
                                                 std::string occupiedCellTile)
    : _config(config), _chestsConfig(chestsConfig), _removeTypesConfig(removeTypesConfig),
      _ownOccupiedCellTile(std::move(occupiedCellTile)), _occupiedCellTile(&_ownOccupiedCellTile)
{
}

const std::string& SpritesConfigAggregator::GetTile(ItemId itemId, int32_t level) const
{
    // Decided by id range before the other lookups, so a character with no record gets the empty
    // name at once.
    if (IsCharacter(itemId))
    {
        const Config::CharacterSprite* character =
            Config::ConfigLookups::FindCharacterSprite(_config, itemId);
        return character != nullptr ? character->CharacterTile : NoSprite();
    }
    if (itemId == ItemId::LockedCellMarker)
    {
        return _config.LockerTile();
    }
    if (itemId == ItemId::Pot)
    {
        return _config.PotTile();
    }
    if (const Config::Obstacle* obstacle = Config::ConfigLookups::FindObstacle(_config, itemId))
    {
        return obstacle->Sprite;
    }
    if (const Config::MergableSprites* chain = _config.GetMergableSpritesConfig(itemId))
    {
        // A chain without levels has nothing to show; authored data the checker refuses.
        return chain->Levels.empty() ? NoSprite() : AtLevel(chain->Levels, level);
    }
    if (const Config::CollectableResource* resource =
            Config::ConfigLookups::FindCollectableResource(_config, itemId))
    {
        return resource->Sprite;
    }
    if (const Config::ChestConfig* chest = Config::ConfigLookups::FindChest(_chestsConfig, itemId))
    {
        // The level picks the grade as it does for a chain; in this method it matters for these
        // two kinds alone.
        return chest->Grades.empty() ? NoSprite() : AtLevel(chest->Grades, level).Sprite;
    }
    if (const Config::Workshop* workshop = Config::ConfigLookups::FindWorkshop(_config, itemId))
    {
        // No state is known here, so the ready sprite stands for the workshop; ItemView picks the
        // sprite by state itself and does not come here for one.
        return workshop->ReadySprite;
    }
    return NoSprite();
}

const std::string& SpritesConfigAggregator::GetCharacterSprite(ItemId characterId) const
{
    const Config::CharacterSprite* character =
        Config::ConfigLookups::FindCharacterSprite(_config, characterId);
    // Same record as the character's board tile, but its portrait; an unknown id gives the empty
    // name.
    return character != nullptr ? character->PortraitSprite : NoSprite();
}

int32_t SpritesConfigAggregator::GetTileLevels(ItemId itemId) const
{
    return Config::ConfigLookups::GetTileLevels(_config, _chestsConfig, itemId);
}

const std::string& SpritesConfigAggregator::GetSpriteForRemoveType(Config::RemoveType removeType) const
{
    return _removeTypesConfig.GetRemoveTypeSprite(removeType);
}

} // namespace Hearthly::Merge
