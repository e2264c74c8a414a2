/*
 * Cross-checks a map's places against the sprite and game configuration and adds a problem for
 * each mismatch. One pass over the places sorts houses and baskets into maps by house and checks
 * clouds on the way. The later passes use those maps to pair houses with baskets and then houses
 * with their pictures.
 */
#include "Config/LevelPlacesChecker.h"

#include "Config/ContentPack.h"
#include "Config/HousesConfig.h"
#include "Config/SceneConfig.h"

#include <map>

namespace Hearthly::Merge::Config
{

void LevelPlacesChecker::Check(const ContentPack& pack, const SceneConfig& scene, ContentProblems& problems)
{
    const LevelMap& map = scene.LevelMap;
    const std::string& file = map.File;
    // These point into map.Places, which must stay unchanged during the check.
    std::map<HouseId, const LevelPlace*> houses;
    std::map<HouseId, const LevelPlace*> baskets;
    for (const LevelPlace& place : map.Places)
    {
        switch (place.What)
        {
        case LevelPlace::Kind::House:
        case LevelPlace::Kind::Basket:
        {
            auto& seen = place.What == LevelPlace::Kind::House ? houses : baskets;
            // emplace keeps the first place of a house, so each duplicate is reported against that
            // first one and the later passes see each house once.
            if (auto [it, inserted] = seen.emplace(place.House, &place); !inserted)
            {
                problems.Add(file, place.Place,
                             std::string(place.What == LevelPlace::Kind::House ? "house " : "basket display of ") +
                                 HouseIdToName(place.House) + " already placed at " + it->second->Place);
            }
            break;
        }
        case LevelPlace::Kind::Cloud:
            // The name is looked up only if the sprites file was readable; otherwise every named
            // cloud would be reported because of that one file.
            if (!place.Sprite.empty() && pack.IsReadable(ContentPack::SpritesFile) &&
                !pack.Sprites.Contains(place.Sprite))
            {
                problems.Add(file, place.Place + "/properties",
                             "cloud sprite \"" + place.Sprite + "\" is not defined in sprites.json");
            }
            if (place.Sprite.empty() && scene._cloudLevelTiles.empty())
            {
                problems.Add(file, place.Place + "/properties",
                             "a cloud without a \"sprite\" property needs the scene's _cloudLevelTiles");
            }
            break;
        }
    }
    // Needs both maps complete, since a basket may be listed before its house.
    for (const auto& [house, place] : baskets)
    {
        if (houses.find(house) == houses.end())
        {
            problems.Add(file, place->Place, "basket display of " + HouseIdToName(house) + " without its house");
        }
    }
    for (const auto& [house, place] : houses)
    {
        if (house != HouseId::Storage && baskets.find(house) == baskets.end())
        {
            problems.Add(file, place->Place, "house " + HouseIdToName(house) + " needs its basket display");
        }
    }
    // Without a readable game configuration, each placed house would seem to lack pictures.
    if (!pack.IsReadable(ContentPack::GameFile))
    {
        return;
    }
    for (const auto& [house, place] : houses)
    {
        const Building* pictures = nullptr;
        for (const Building& building : pack.Game.Buildings)
        {
            if (building.Id == house)
            {
                pictures = &building;
                break;
            }
        }
        // The null test comes first, so a house without a Buildings entry gets the same problem as
        // one with incomplete pictures.
        if (pictures == nullptr || pictures->Destroyed.empty() || pictures->Clear.empty() ||
            pictures->Levels.size() != HousesConfig::GradesCount)
        {
            problems.Add(ContentPack::GameFile, "/Buildings",
                         HouseIdToName(house) + " stands on " + file +
                             " and needs its pictures: Destroyed, Clear and three Levels");
        }
    }
}

} // namespace Hearthly::Merge::Config
