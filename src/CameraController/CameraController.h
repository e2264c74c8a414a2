#pragma once

#include "CameraController/ICameraController.h"
#include "Config/CameraBounds.h"
#include "Config/ScriptableObjectCameraConfig.h"
#include "Platform/AsyncScope.h"
#include "Platform/CancellationToken.h"
#include "Platform/Event.h"
#include "Platform/Tween/TweenHandle.h"
#include "Platform/Vector.h"

#include <coroutine>
#include <cstdint>
#include <string_view>

namespace Hearthly::Platform
{
class ICamera;
class ITileMap;
class Scheduler;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class IBuildingPositions;
class ISelectionManager;
class IUserInput;

// The board's orthographic camera. The player pans it with one finger (never while an item is
// held: the drag is the item's) and zooms it with a pinch or the wheel; a held item brought to the
// edge of the screen scrolls the view, once edge scrolling is enabled; other parts glide it to a
// place or a house. Pans and edge steps that would leave the bounds are dropped whole (a view that a
// glide left outside them is never taken farther out); the zoom
// stays within the limits of the screen's orientation of the moment. Glides look at neither.
class CameraController final : public ICameraController
{
  public:
    // The depth the camera takes when panned, and when scrolled at the edge.
    static constexpr float PanDepth = -100.0f;
    static constexpr float EdgeScrollDepth = -10.0f;
    // One edge-scroll step at most this often.
    static constexpr int64_t EdgeScrollTickMs = 10;

    struct Services
    {
        Platform::ICamera& MainCamera;
        IUserInput& UserInput;
        // An item is held while its DraggingItem is set.
        const ISelectionManager& Selection;
        Platform::Scheduler& Loop;
        Platform::Tweener& Tweener;
        // Where the houses stand, for FocusOnHouse; the scene has none when null.
        const IBuildingPositions* Buildings = nullptr;
    };

    // With the authored configuration, copied, whose zoom limits then follow the camera's viewport
    // (landscape when it is wider than high); without one (null), a configuration that fits the
    // board box. Places the camera at its start and starts the edge-scroll loop.
    CameraController(Services services, const Config::ScriptableObjectCameraConfig* config,
                     const Config::CameraBounds& board);
    // Stops the glide and the edge-scroll loop.
    ~CameraController() override;
    CameraController(const CameraController&) = delete;
    CameraController& operator=(const CameraController&) = delete;

    Platform::Task<void> FocusOn(Platform::Vector3 position, int delayMs) override;
    Platform::Task<void> FocusOnHouse(HouseId houseId) override;
    void EnableAutoDrag(bool isEnabled) override;
    // Stops listening to input. A glide under way goes on.
    void Dispose() override;

    // A zoom step: positive brings the board closer.
    void OnInputScale(float delta);
    // A pointer move (screen position and delta in pixels, y down): pans unless an item is held,
    // in which case the position is kept for edge scrolling.
    void OnInputMove(const Platform::Vector2& position, const Platform::Vector2& delta);

    float CurrentZoom() const { return _currentZoom; }
    bool IsAutoDragEnabled() const { return _isAutoDragEnabled; }
    // The last pointer position seen while an item was held; (-1, -1) before any.
    Platform::Vector2 CurrentPointerPosition() const { return _currentPointerPosition; }
    // The pan speed factor at the current zoom.
    float ScrollMultiplier() const;
    bool IsFocusing() const { return _tween.IsActive(); }
    const Config::ICameraConfig& CameraConfig() const { return _cameraConfig; }

    // The world box of the cells on a tile map layer (a unit box at the origin when it is empty).
    static Config::CameraBounds BoardBox(const Platform::ITileMap& tileMap, std::string_view layer = "level");
    // A configuration that shows the whole board in the viewport with a small margin, lets the
    // player zoom in to about half of it, and pans about as fast as the finger moves.
    static Config::ScriptableObjectCameraConfig FitBoard(const Config::CameraBounds& board, int viewportWidth,
                                                         int viewportHeight);

  private:
    class EdgeScrollPark;

    bool IsItemHeld() const;
    Platform::Task<void> EdgeScrollLoop();
    void EdgeScrollStep(float border);
    // Stops the glide under way where it is; its task completes.
    void StopFocus();
    void FocusStep(float progress);
    static bool Contains(const Config::CameraBounds& bounds, const Platform::Vector3& point);
    // Inside the bounds; or, from outside them (after a glide), no farther from them than before.
    bool MayMoveTo(const Platform::Vector3& from, const Platform::Vector3& to) const;
    // How far (x and y) a point lies outside the bounds; 0 inside.
    static float OutsideBy(const Config::CameraBounds& bounds, const Platform::Vector3& point);

    Platform::ICamera& _camera;
    const ISelectionManager& _selectionManager;
    Platform::Scheduler& _loop;
    Platform::Tweener& _tweener;
    const IBuildingPositions* _buildings;
    // Our copy of the configuration, which knows the screen's orientation.
    Config::ScriptableObjectCameraConfig _cameraConfig;
    float _currentZoom = 1.0f;
    // The glide under way, from where it started to where it goes.
    Platform::TweenHandle _tween;
    Platform::Vector3 _focusFrom;
    Platform::Vector3 _focusTo;
    bool _isAutoDragEnabled = false;
    Platform::Vector2 _currentPointerPosition{-1.0f, -1.0f};
    const Platform::Vector2 _nullPosition{-1.0f, -1.0f};
    // The edge-scroll loop sleeps here while edge scrolling is off, so an idle camera sets no timers.
    std::coroutine_handle<> _parkedEdgeScroll;
    Platform::CancellationSource _lifetime;
    Platform::Subscriptions _subscriptions;
    // Last: destroyed first.
    Platform::AsyncScope _loops;
};

} // namespace Hearthly::Merge
