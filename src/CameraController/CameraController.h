#pragma once

#include "CameraController/ICameraController.h"
#include "Config/CameraBounds.h"
#include "Config/CameraConfig.h"
#include "Platform/AsyncScope.h"
#include "Platform/CancellationToken.h"
#include "Platform/Event.h"
#include "Platform/Tween/TweenHandle.h"
#include "Platform/Vector.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <optional>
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
// edge of the screen scrolls the view (from the first drag; not while it is over the storage
// button); other parts glide it to a place or a house. Pans and edge steps that would leave the
// bounds are dropped whole (a view that a glide left outside them is never taken farther out); the
// zoom stays within the limits of the screen's orientation of the moment.
// Given the board's open cells, the camera keeps them: a glide ends with their whole width in view,
// and once the player has seen where it went the camera glides back to where it rested, with the
// open board clear of the interface at the top and bottom of the screen.
class CameraController final : public ICameraController
{
  public:
    // The depth the camera takes when panned, and when scrolled at the edge.
    static constexpr float PanDepth = -100.0f;
    static constexpr float EdgeScrollDepth = -10.0f;
    // One edge-scroll step at most this often.
    static constexpr int64_t EdgeScrollTickMs = 10;
    // A glide's end is held this long before the camera goes back to rest.
    static constexpr int64_t ReturnDelayMs = 2500;

    // Screen pixels the interface covers at rest: the HUD at the top, the task strip at the bottom.
    struct ScreenInsets
    {
        float Top = 0.0f;
        float Bottom = 0.0f;
    };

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
        // The world box of the board's open cells; none (or no answer): glides keep nothing and
        // never come back.
        std::function<std::optional<Config::CameraBounds>()> OpenBoard;
        // None: nothing covers the screen.
        std::function<ScreenInsets()> Insets;
    };

    // With the authored configuration, copied, whose zoom limits then follow the camera's viewport
    // (landscape when it is wider than high); without one (null), a configuration that fits the
    // board box. Places the camera at its start and starts the edge-scroll loop.
    CameraController(Services services, const Config::CameraConfig* config,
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
    // A glide ended and the camera will go back to rest.
    bool IsReturnPending() const { return _returnPending; }
    // Puts the camera at once where it keeps the open board (the start of a game).
    void SettleOnBoard();
    // Where the camera keeps the open board from the point: its whole width in view, in the middle
    // (or, zoomed in closer than the board's width, the view within it); at rest also clear of the
    // insets. The point itself without an open board.
    Platform::Vector3 KeepBoard(Platform::Vector3 point, bool atRest) const;
    const Config::ICameraConfig& CameraConfig() const { return _cameraConfig; }

    // The world box of the cells on a tile map layer (a unit box at the origin when it is empty).
    static Config::CameraBounds BoardBox(const Platform::ITileMap& tileMap, std::string_view layer = "level");
    // A configuration that shows the whole board in the viewport with a small margin, lets the
    // player zoom in to about half of it, and pans about as fast as the finger moves.
    static Config::CameraConfig FitBoard(const Config::CameraBounds& board, int viewportWidth,
                                                         int viewportHeight);

  private:
    class EdgeScrollPark;

    bool IsItemHeld() const;
    Platform::Task<void> EdgeScrollLoop();
    void EdgeScrollStep(float border);
    // Stops the glide under way where it is; its task completes.
    void StopFocus();
    void FocusStep(float progress);
    void Glide(Platform::Vector3 to);
    // The hold after a glide is over: back to rest, unless the player took the camera meanwhile.
    void ReturnToRest();
    void CancelReturn();
    // The pointer took the camera over: it stays where the player leaves it.
    void ForgetRest();
    void WakeEdgeScroll();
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
    std::function<std::optional<Config::CameraBounds>()> _openBoard;
    std::function<ScreenInsets()> _insets;
    // Where the camera rested before the glides since; valid while _hasRest.
    Platform::Vector3 _rest;
    bool _hasRest = false;
    bool _returnPending = false;
    // The timer of the way back; 0: none.
    uint64_t _returnTimer = 0;
    // Our copy of the configuration, which knows the screen's orientation.
    Config::CameraConfig _cameraConfig;
    float _currentZoom = 1.0f;
    // The glide under way, from where it started to where it goes.
    Platform::TweenHandle _tween;
    Platform::Vector3 _focusFrom;
    Platform::Vector3 _focusTo;
    bool _isAutoDragEnabled = true;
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
