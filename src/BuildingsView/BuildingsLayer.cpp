/*
 * Turns the places authored in the scene into house views, star rows, baskets and clouds, and runs
 * them as one group. The constructor creates them from cell coordinates, taking the live houses
 * from the buildings service and the pictures from the game configuration. Start connects houses,
 * baskets and clouds, and Destroy disconnects them; both are guarded by one started flag. Star
 * rows take no part in that and are only refreshed and drawn. The lookups by house id serve
 * callers and also let the constructor reject a second place for the same house.
 */
#include "BuildingsView/BuildingsLayer.h"

#include "Buildings/BuildingConfig.h"
#include "Buildings/IBuildingsService.h"
#include "Config/GameConfig.h"
#include "Config/SceneConfig.h"
#include "Platform/ITileMap.h"

#include <algorithm>

namespace Hearthly::Merge
{

namespace
{

// The resident of each house: the storage's dog, the coop's chicken, the cow farm's cow, the fish
// farm's cat, the sheriff's house's sheriff.
ItemId ResidentOf(HouseId house)
{
    switch (house)
    {
    case HouseId::Storage: return ItemId::Dog;
    case HouseId::ChickenCoop: return ItemId::Chicken;
    case HouseId::CowFarm: return ItemId::Cow;
    case HouseId::FishFarm: return ItemId::Cat;
    case HouseId::SheriffHouse: break;
    }
    return ItemId::Sheriff;
}

} // namespace

BuildingsLayer::BuildingsLayer(Services services, const Config::SceneConfig& scene) : _s(services)
{
    const float cell = _s.TileMap.CellSize();
    const Platform::Vector2 origin = _s.TileMap.Origin();
    // Places are authored in cells, so each axis is scaled and shifted by the map's origin: with
    // origin.x 10 and a cell of 2, x = 3 becomes 16. Depth is dropped to 0.
    const auto world = [&](const Platform::Vector3& cells) {
        return Platform::Vector3{origin.x + cells.x * cell, origin.y + cells.y * cell, 0.0f};
    };
    for (const Config::LevelPlace& place : scene.LevelMap.Places)
    {
        switch (place.What)
        {
        case Config::LevelPlace::Kind::House:
        {
            BuildingConfig* house = _s.Buildings.Find(place.House);
            // The first place of a house wins; a repeated one, or one whose house the service does
            // not know, is skipped. The break leaves only the switch, so the remaining places are
            // still read.
            if (house == nullptr || FindHouse(place.House) != nullptr)
            {
                break;
            }
            BuildingView::Pictures pictures;
            for (const Config::Building& building : _s.Game.Buildings)
            {
                if (building.Id == place.House)
                {
                    pictures.Ruins = building.Destroyed;
                    pictures.Site = building.Clear;
                    // Bounded by both lists: grades without an authored picture keep an empty
                    // name, and surplus levels are ignored.
                    for (size_t g = 0; g < pictures.Grades.size() && g < building.Levels.size(); ++g)
                    {
                        pictures.Grades[g] = building.Levels[g];
                    }
                    break;
                }
            }
            // There is no early exit, so the last matching character wins; without a match the
            // name stays empty, which means no resident.
            for (const auto& character : _s.Game.CharacterSprites())
            {
                if (character.CharacterId == ResidentOf(place.House))
                {
                    pictures.Resident = character.CharacterTile;
                }
            }
            // The view keeps a reference to the house, so the buildings service's houses must
            // outlive this layer.
            _houses.push_back(std::make_shared<BuildingView>(*house, std::move(pictures), world(place.Position),
                                                             HouseSize * cell, _s.HouseRig));
            // The stars along the picture's foot.
            Platform::Vector3 stars = world(place.Position);
            // Half the picture's side down, then a tenth of a cell back up: a side of 4 cells puts
            // the stars 1.9 cells below the house's position.
            stars.y -= HouseSize * cell * 0.5f - 0.1f * cell;
            _stars.push_back(std::make_unique<HouseSublevel>(*house, stars));
            break;
        }
        case Config::LevelPlace::Kind::Basket:
        {
            // A basket depends on the service's house, not on a house view, so the order of the
            // two places does not matter.
            BuildingConfig* house = _s.Buildings.Find(place.House);
            if (house == nullptr || FindBasket(place.House) != nullptr)
            {
                break;
            }
            _baskets.push_back(std::make_unique<ResourcesGenerationUi>(*house, _s.GameMessages, _s.Board, _s.Texts,
                                                                       BasketSprite, world(place.Position)));
            break;
        }
        case Config::LevelPlace::Kind::Cloud:
        {
            std::string sprite = place.Sprite;
            // A sprite authored on the place takes precedence. The check for an empty list also
            // keeps the subtraction below from wrapping around under zero.
            if (sprite.empty() && !scene._cloudLevelTiles.empty())
            {
                // The level is raised to at least 1 before it becomes unsigned, then capped at the
                // list's size. With 3 tiles, level 0 gives index 0, level 2 gives 1 and level 7
                // gives 2.
                const size_t index = std::min<size_t>(scene._cloudLevelTiles.size(), std::max(1, place.RequiredLevel)) - 1;
                sprite = scene._cloudLevelTiles[index];
            }
            _clouds.push_back(std::make_unique<CloudView>(_s.PlayerInfo, place.RequiredLevel, std::move(sprite),
                                                          world(place.Position), CloudSize * cell));
            break;
        }
        }
    }
}

BuildingsLayer::~BuildingsLayer()
{
    // Does nothing if Destroy was already called or Start never was.
    Destroy();
}

void BuildingsLayer::Start()
{
    // A second Start must not subscribe the views again.
    if (_started)
    {
        return;
    }
    _started = true;
    for (auto& house : _houses)
    {
        house->Start(_s.UserInput, _s.Selection, _s.Camera);
    }
    for (auto& basket : _baskets)
    {
        basket->Start(_s.UserInput, _s.Camera);
    }
    for (auto& cloud : _clouds)
    {
        cloud->Start();
    }
}

void BuildingsLayer::Destroy()
{
    if (!_started)
    {
        return;
    }
    // Clearing the flag makes a repeated Destroy harmless and lets a later Start run again.
    _started = false;
    for (auto& house : _houses)
    {
        house->Destroy();
    }
    for (auto& basket : _baskets)
    {
        basket->Destroy();
    }
    for (auto& cloud : _clouds)
    {
        cloud->Destroy();
    }
}

void BuildingsLayer::Update(float dtMs)
{
    for (auto& house : _houses)
    {
        house->Update(dtMs);
    }
    for (auto& basket : _baskets)
    {
        basket->Refresh();
    }
    for (auto& stars : _stars)
    {
        stars->Refresh();
    }
    for (auto& cloud : _clouds)
    {
        cloud->Update(dtMs);
    }
}

void BuildingsLayer::Draw(Platform::IRenderer& renderer) const
{
    DrawHouses(renderer);
    DrawLabels(renderer);
}

void BuildingsLayer::DrawHouses(Platform::IRenderer& renderer) const
{
    // Stars go in a second pass, after every house, so they are drawn later than neighbouring
    // houses too.
    for (const auto& house : _houses)
    {
        house->Draw(renderer, _s.Camera);
    }
    for (const auto& stars : _stars)
    {
        stars->Draw(renderer, _s.Camera);
    }
}

void BuildingsLayer::DrawLabels(Platform::IRenderer& renderer) const
{
    for (const auto& basket : _baskets)
    {
        basket->Draw(renderer, _s.Camera);
    }
    for (const auto& cloud : _clouds)
    {
        cloud->Draw(renderer, _s.Camera);
    }
}

BuildingView* BuildingsLayer::FindHouse(HouseId houseId) const
{
    for (const auto& house : _houses)
    {
        if (house->GetBuildingConfig().GetHouseId() == houseId)
        {
            return house.get();
        }
    }
    return nullptr;
}

std::optional<Platform::Vector3> BuildingsLayer::GetBuildingPosition(HouseId houseId) const
{
    // Empty when the scene has no place for the house, even if the service knows it.
    if (const BuildingView* house = FindHouse(houseId))
    {
        return house->Position();
    }
    return std::nullopt;
}

ResourcesGenerationUi* BuildingsLayer::FindBasket(HouseId houseId) const
{
    for (const auto& basket : _baskets)
    {
        if (basket->House().GetHouseId() == houseId)
        {
            return basket.get();
        }
    }
    return nullptr;
}

} // namespace Hearthly::Merge
