#pragma once

#include "BuildingsView/BuildingView.h"
#include "BuildingsView/CloudView.h"
#include "BuildingsView/HouseSublevel.h"
#include "BuildingsView/IBuildingPositions.h"
#include "BuildingsView/ResourcesGenerationUi.h"
#include "Core/HouseId.h"

#include <memory>
#include <vector>

namespace Hearthly::Platform
{
class ICamera;
class ILocalisation;
class IRenderer;
class ITileMap;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class GameConfig;
struct SceneConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{

class Grid;
class IBuildingsService;
class IGameMessages;
class IPlayerInfo;
class ISelectionManager;
class IUserInput;

// The houses, basket displays and clouds that a scene's map places, drawn over the board's world.
// It also tells the camera where the houses stand.
class BuildingsLayer final : public IBuildingPositions
{
public:
    // A house's side in cells.
    static constexpr float HouseSize = 1.6f;
    static constexpr float CloudSize = 2.2f;
    static constexpr const char* BasketSprite = "Basket";
    static constexpr const char* HouseRigName = "House";

    struct Services
    {
        IBuildingsService& Buildings;
        IUserInput& UserInput;
        ISelectionManager& Selection;
        IPlayerInfo& PlayerInfo;
        IGameMessages& GameMessages;
        Grid& Board;
        const Platform::ILocalisation& Texts;
        const Config::GameConfig& Game;
        const Platform::ICamera& Camera;
        const Platform::ITileMap& TileMap;
        // The houses' figure (HouseRigName in the content); null: simple timed clips.
        const Platform::Animation::RigData* HouseRig = nullptr;
    };

    BuildingsLayer(Services services, const Config::SceneConfig& scene);
    ~BuildingsLayer() override;
    BuildingsLayer(const BuildingsLayer&) = delete;
    BuildingsLayer& operator=(const BuildingsLayer&) = delete;

    // The views start: positions into the houses, baskets filling, clouds checking.
    void Start();
    // The scene goes away: the views stop listening and the baskets stop filling.
    void Destroy();
    void Update(float dtMs);
    void Draw(Platform::IRenderer& renderer) const;
    // The houses with their stars, then what is read over them (baskets and building clouds):
    // what flies over the farm goes between the two.
    void DrawHouses(Platform::IRenderer& renderer) const;
    void DrawLabels(Platform::IRenderer& renderer) const;

    const std::vector<std::shared_ptr<BuildingView>>& Houses() const { return _houses; }
    const std::vector<std::unique_ptr<ResourcesGenerationUi>>& Baskets() const { return _baskets; }
    const std::vector<std::unique_ptr<CloudView>>& Clouds() const { return _clouds; }
    const std::vector<std::unique_ptr<HouseSublevel>>& Stars() const { return _stars; }
    BuildingView* FindHouse(HouseId houseId) const;
    // IBuildingPositions: the house's view, or none when the map does not place it.
    std::optional<Platform::Vector3> GetBuildingPosition(HouseId houseId) const override;
    ResourcesGenerationUi* FindBasket(HouseId houseId) const;

private:
    Services _s;
    std::vector<std::shared_ptr<BuildingView>> _houses;
    std::vector<std::unique_ptr<ResourcesGenerationUi>> _baskets;
    std::vector<std::unique_ptr<CloudView>> _clouds;
    std::vector<std::unique_ptr<HouseSublevel>> _stars;
    bool _started = false;
};

} // namespace Hearthly::Merge
