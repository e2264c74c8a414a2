/*
 * Finds configuration records by walking their lists from the front and comparing one chosen
 * member with the wanted id. The finders differ only in the list and the member they name; one
 * template does the search, and the workshop test and the level count are built on the finders.
 * Nothing is cached, so a call costs a walk over the list.
 */
#include "Config/ConfigLookups.h"

namespace Hearthly::Merge::Config
{

namespace
{

// The result points into the list that was passed in, so that vector must outlive the pointer and
// must not reallocate while it is in use.
template <typename T, typename Key>
const T* FirstWith(const std::vector<T>& list, Key T::*field, Key value)
{
    for (const T& entry : list)
    {
        if (entry.*field == value)
        {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

const Workshop* ConfigLookups::FindWorkshop(const IConfig& config, ItemId workshopId)
{
    return FirstWith(config.ProducibleItemsConfig(), &Workshop::Id, workshopId);
}

bool ConfigLookups::HasWorkshopForResource(const IConfig& config, ItemId resourceId)
{
    return FindWorkshopForResource(config, resourceId) != nullptr;
}

const Workshop* ConfigLookups::FindWorkshopForResource(const IConfig& config, ItemId resourceId)
{
    return FirstWith(config.ProducibleItemsConfig(), &Workshop::ResourceId, resourceId);
}

const Obstacle* ConfigLookups::FindObstacle(const IConfig& config, ItemId obstacleId)
{
    return FirstWith(config.Obstacles(), &Obstacle::Id, obstacleId);
}

const ChestConfig* ConfigLookups::FindChest(const IChestsConfig& chests, ItemId chestId)
{
    return FirstWith(chests.Chests(), &ChestConfig::Id, chestId);
}

const CollectableResource* ConfigLookups::FindCollectableResource(const IConfig& config, ItemId id)
{
    return FirstWith(config.CollectableResourcesConfig(), &CollectableResource::Id, id);
}

const CharacterSprite* ConfigLookups::FindCharacterSprite(const IConfig& config, ItemId characterId)
{
    return FirstWith(config.CharacterSprites(), &CharacterSprite::CharacterId, characterId);
}

int32_t ConfigLookups::GetTileLevels(const IConfig& config, const IChestsConfig& chests, ItemId itemId)
{
    if (FindObstacle(config, itemId) != nullptr)
    {
        return 1;
    }
    // A sprites record settles the count even when its Levels is empty: the answer is then 0 and
    // the chest grades are not asked. A chest with 3 sprites and 4 grades counts 3 levels.
    if (const MergableSprites* sprites = config.GetMergableSpritesConfig(itemId))
    {
        return static_cast<int32_t>(sprites->Levels.size());
    }
    if (const ChestConfig* chest = FindChest(chests, itemId))
    {
        return static_cast<int32_t>(chest->Grades.size());
    }
    return 0;
}

} // namespace Hearthly::Merge::Config
