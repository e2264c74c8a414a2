#pragma once

#include "BuildingsView/TimeText.h"
#include "Platform/Event.h"
#include "Platform/Vector.h"

#include <array>
#include <string>
#include <string_view>

namespace Hearthly::Platform
{
class ICamera;
class ILocalisation;
class IRenderer;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class BuildingConfig;
class Grid;
class IGameMessages;
class IUserInput;

// The basket display of one house: three baskets filling with the house's product (those the grade
// lacks crossed out) and the time to the next full one, or "Ready". A pointer going down on it
// collects a full basket when the board has a free cell, else the full-board message is sent.
class ResourcesGenerationUi
{
public:
    // The tap area's side in world units.
    static constexpr float TapSize = 1.0f;

    ResourcesGenerationUi(BuildingConfig& buildingConfig, IGameMessages& gameMessages, Grid& grid,
                          const Platform::ILocalisation& localisation, std::string basketSprite,
                          Platform::Vector3 position);
    ResourcesGenerationUi(const ResourcesGenerationUi&) = delete;
    ResourcesGenerationUi& operator=(const ResourcesGenerationUi&) = delete;

    // Subscribes and writes the display's position into the house (where products fly from).
    void Start(IUserInput& userInput, const Platform::ICamera& camera);
    void Destroy();

    // Collects a basket (a tap on the display does the same).
    void Click();
    // Every frame: the fills and the text.
    void Refresh();
    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera) const;

    bool IsShown() const { return _canvasEnabled; }
    float Fill(size_t basket) const { return _fills[basket]; }
    bool IsBasketEnabled(size_t basket) const { return _imageEnabled[basket]; }
    bool IsCrossed(size_t basket) const { return _crosses[basket]; }
    std::string_view Text() const { return _isReady ? std::string_view(_readyText) : _time.View(); }
    BuildingConfig& House() const { return _buildingConfig; }
    Platform::Vector3 Position() const { return _position; }

private:
    void OnLevelChanged();
    void OnPointerDown(Platform::Vector2 screen);

    BuildingConfig& _buildingConfig;
    IGameMessages& _gameMessages;
    Grid& _grid;
    std::string _basketSprite;
    std::string _readyText;
    Platform::Vector3 _position;
    const Platform::ICamera* _camera = nullptr;
    bool _canvasEnabled = true;
    // Baskets the grade lacks keep their last fill: authored full, so a full grade reads "Ready".
    std::array<float, 3> _fills{1.0f, 1.0f, 1.0f};
    std::array<bool, 3> _imageEnabled{true, true, true};
    std::array<bool, 3> _crosses{false, false, false};
    bool _isReady = false;
    TimeText _time;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge
