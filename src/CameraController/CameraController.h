#pragma once

#include "CameraController/ICameraController.h"
#include "Config/CameraBounds.h"
#include "Config/ScriptableObjectCameraConfig.h"
#include "Platform/Event.h"
#include "Platform/Vector.h"

#include <functional>
#include <string_view>

namespace Hearthly::Platform
{
class ICamera;
class ITileMap;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class ISelectionManager;
class IUserInput;

// The board's orthographic camera under the player's fingers: a one-finger drag over the board
// pans it (never while an item is held), a pinch or the wheel zooms it. Pans that would leave the
// bounds are dropped whole; zoom stays within the limits. The limits, bounds and start come from
// the camera configuration, or, without one, from the board itself.
class CameraController final : public ICameraController
{
public:
    // The depth the camera takes when panned.
    static constexpr float PanDepth = -100.0f;

    // config may be nullptr: the camera then fits the board box. isItemHeld tells whether the
    // board holds an item under the pointer (a drag then moves the item, not the camera).
    CameraController(Platform::ICamera& camera, const Config::ICameraConfig* config,
                     const Config::CameraBounds& board, std::function<bool()> isItemHeld);
    // Listens to the input at once; an item is held while the selection has a dragged item.
    CameraController(Platform::ICamera& camera, const Config::ICameraConfig* config,
                     const Config::CameraBounds& board, IUserInput& userInput,
                     const ISelectionManager& selectionManager);
    ~CameraController() override;
    CameraController(const CameraController&) = delete;
    CameraController& operator=(const CameraController&) = delete;

    // Follows pointer moves (screen position, screen delta in pixels, y down) and zoom steps.
    void Listen(Platform::Event<Platform::Vector2, Platform::Vector2>& inputMoveReceived,
                Platform::Event<float>& inputScaleReceived);

    // A zoom step: positive brings the board closer.
    void OnInputScale(float delta);
    // A pointer move: pans unless an item is held, in which case the position is kept.
    void OnInputMove(const Platform::Vector2& position, const Platform::Vector2& delta);

    void EnableAutoDrag(bool isEnabled) override { _isAutoDragEnabled = isEnabled; }
    void Dispose() override;

    float CurrentZoom() const { return _currentZoom; }
    bool IsAutoDragEnabled() const { return _isAutoDragEnabled; }
    // The last pointer position seen while an item was held; (-1, -1) before any.
    Platform::Vector2 CurrentPointerPosition() const { return _currentPointerPosition; }
    // The pan speed factor at the current zoom.
    float ScrollMultiplier() const;
    const Config::ICameraConfig& CameraConfig() const { return *_cameraConfig; }

    // The world box of the cells on a tile map layer (a unit box at the origin when it is empty).
    static Config::CameraBounds BoardBox(const Platform::ITileMap& tileMap, std::string_view layer = "level");
    // A configuration that shows the whole board in the viewport with a small margin, lets the
    // player zoom in to about half of it, and pans about as fast as the finger moves.
    static Config::ScriptableObjectCameraConfig FitBoard(const Config::CameraBounds& board, int viewportWidth,
                                                         int viewportHeight);

private:
    static bool Contains(const Config::CameraBounds& bounds, const Platform::Vector3& point);

    Platform::ICamera& _camera;
    Config::ScriptableObjectCameraConfig _fitted;
    const Config::ICameraConfig* _cameraConfig;
    std::function<bool()> _isItemHeld;
    float _currentZoom = 1.0f;
    bool _isAutoDragEnabled = false;
    Platform::Vector2 _currentPointerPosition{-1.0f, -1.0f};
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge
