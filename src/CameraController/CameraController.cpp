#include "CameraController/CameraController.h"

#include "BuildingsView/IBuildingPositions.h"
#include "Platform/ICamera.h"
#include "Platform/ITileMap.h"
#include "Platform/Scheduler.h"
#include "Platform/Tween/TweenAwaiter.h"
#include "Platform/Tween/Tweener.h"
#include "SelectionManager/ISelectionManager.h"
#include "UserInput/IUserInput.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Hearthly::Merge
{

// Suspends the edge-scroll loop until edge scrolling is enabled and an item is held.
class CameraController::EdgeScrollPark
{
  public:
    explicit EdgeScrollPark(CameraController& owner) : _owner(owner) {}
    EdgeScrollPark(const EdgeScrollPark&) = delete;
    EdgeScrollPark& operator=(const EdgeScrollPark&) = delete;
    ~EdgeScrollPark()
    {
        if (_handle && _owner._parkedEdgeScroll == _handle)
        {
            _owner._parkedEdgeScroll = {};
        }
    }
    bool await_ready() const noexcept { return _owner._isAutoDragEnabled && _owner.IsItemHeld(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        _handle = handle;
        _owner._parkedEdgeScroll = handle;
    }
    void await_resume() const noexcept {}

  private:
    CameraController& _owner;
    std::coroutine_handle<> _handle;
};

namespace
{

Config::ScriptableObjectCameraConfig OrientedCopy(const Config::ScriptableObjectCameraConfig* config,
                                                  const Config::CameraBounds& board,
                                                  const Platform::ICamera& camera)
{
    Config::ScriptableObjectCameraConfig copy =
        config != nullptr
            ? *config
            : CameraController::FitBoard(board, camera.ViewportWidth(), camera.ViewportHeight());
    if (!copy.IsLandscape)
    {
        // The authored record does not know the screen; ours asks the camera at every access.
        copy.IsLandscape = [&camera] { return camera.ViewportHeight() < camera.ViewportWidth(); };
    }
    return copy;
}

float SecondsToMs(float seconds)
{
    return std::isfinite(seconds) && seconds > 0.0f ? seconds * 1000.0f : 0.0f;
}

} // namespace

CameraController::CameraController(Services services, const Config::ScriptableObjectCameraConfig* config,
                                   const Config::CameraBounds& board)
    : _camera(services.MainCamera), _selectionManager(services.Selection), _loop(services.Loop),
      _tweener(services.Tweener), _buildings(services.Buildings), _openBoard(std::move(services.OpenBoard)),
      _insets(std::move(services.Insets)),
      _cameraConfig(OrientedCopy(config, board, services.MainCamera))
{
    _subscriptions += services.UserInput.InputMoveReceived().Subscribe(
        [this](const Platform::Vector2& position, const Platform::Vector2& delta)
        { OnInputMove(position, delta); });
    _subscriptions +=
        services.UserInput.InputScaleReceived().Subscribe([this](float delta) { OnInputScale(delta); });
    // The tasks system (the move to an upgraded house), the cooking system (the focus on a new pot)
    // and the find requests (the focus on a product's house) join with their services.
    _camera.SetPosition(_cameraConfig.InitialCameraPosition());
    _camera.SetOrthographicSize(_cameraConfig.InitialCameraZoom());
    _currentZoom = _camera.OrthographicSize();
    _loops.Spawn(EdgeScrollLoop());
}

CameraController::~CameraController()
{
    Dispose();
    // Waits of focus tasks kept by callers end without touching the controller again.
    _lifetime.Cancel();
    CancelReturn();
    StopFocus();
    _loops.Clear();
}

void CameraController::Dispose()
{
    _subscriptions.Clear();
}

bool CameraController::IsItemHeld() const
{
    return _selectionManager.DraggingItem() != nullptr;
}

// --- zoom and pan ---

void CameraController::OnInputScale(float delta)
{
    if (!std::isfinite(delta))
    {
        return;
    }
    // Limits in either order: authored limits the wrong way round still keep the zoom between them.
    const float a = _cameraConfig.MinZoom();
    const float b = _cameraConfig.MaxZoom();
    const float zoom = _currentZoom - _cameraConfig.ZoomDelta() * delta;
    _currentZoom = std::clamp(zoom, std::min(a, b), std::max(a, b));
    _camera.SetOrthographicSize(_currentZoom);
}

float CameraController::ScrollMultiplier() const
{
    const float minZoom = _cameraConfig.MinZoom();
    const float range = _cameraConfig.MaxZoom() - minZoom;
    const float t = range != 0.0f ? std::clamp((_currentZoom - minZoom) / range, 0.0f, 1.0f) : 0.0f;
    const float low = _cameraConfig.MinZoomScrollMultiplier();
    return low + (_cameraConfig.MaxZoomScrollMultiplier() - low) * t;
}

void CameraController::OnInputMove(const Platform::Vector2& position, const Platform::Vector2& delta)
{
    const float m = ScrollMultiplier();
    if (IsItemHeld())
    {
        _currentPointerPosition = position;
        WakeEdgeScroll();
        return;
    }
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || _currentZoom <= 0.0f)
    {
        return;
    }
    // Against the finger, so that the board follows it. Screen y grows downward, world y upward.
    const Platform::Vector3 camera = _camera.Position();
    const Platform::Vector3 candidate{camera.x - m * delta.x / _currentZoom,
                                      camera.y + m * delta.y / _currentZoom, 0.0f};
    if (MayMoveTo(camera, candidate))
    {
        _camera.SetPosition({candidate.x, candidate.y, PanDepth});
        if (delta.x != 0.0f || delta.y != 0.0f)
        {
            ForgetRest();
        }
    }
}

void CameraController::ForgetRest()
{
    _hasRest = false;
    _returnPending = false;
    CancelReturn();
}

void CameraController::CancelReturn()
{
    if (_returnTimer != 0)
    {
        _loop.Cancel(std::exchange(_returnTimer, 0));
    }
}

// --- edge scrolling ---

void CameraController::EnableAutoDrag(bool isEnabled)
{
    _isAutoDragEnabled = isEnabled;
    WakeEdgeScroll();
}

void CameraController::WakeEdgeScroll()
{
    if (_isAutoDragEnabled && IsItemHeld() && _parkedEdgeScroll)
    {
        std::exchange(_parkedEdgeScroll, {}).resume();
    }
}

Platform::Task<void> CameraController::EdgeScrollLoop()
{
    const float border = _cameraConfig.StartAutoDragDistanceFromEdge();
    const Platform::CancellationToken lifetime = _lifetime.Token();
    while (true)
    {
        // Parked while off or with nothing held, so an idle camera sets no timers.
        if (!_isAutoDragEnabled || !IsItemHeld())
        {
            co_await EdgeScrollPark(*this);
            continue;
        }
        // A wait of its own statement: GCC 12 cannot destroy a frame suspended in an if's condition.
        const bool ticked = co_await _loop.Delay(EdgeScrollTickMs, lifetime);
        if (!ticked)
        {
            co_return;
        }
        EdgeScrollStep(border);
    }
}

void CameraController::EdgeScrollStep(float border)
{
    if (!_isAutoDragEnabled || !IsItemHeld() || _currentPointerPosition == _nullPosition ||
        _currentZoom <= 0.0f)
    {
        return;
    }
    const float s = _cameraConfig.AutoDragSpeed() / _currentZoom;
    const auto width = static_cast<float>(_camera.ViewportWidth());
    const auto height = static_cast<float>(_camera.ViewportHeight());
    // Measured from the bottom-left corner, as the configuration's border is.
    const float x = _currentPointerPosition.x;
    const float y = height - _currentPointerPosition.y;
    const float horizontal = x <= border ? s : (x >= width - border ? -s : 0.0f);
    const float vertical = y <= border ? s : (y >= height - border ? -s : 0.0f);
    const Platform::Vector3 camera = _camera.Position();
    const Platform::Vector3 candidate{camera.x - horizontal, camera.y - vertical, 0.0f};
    if (MayMoveTo(camera, candidate))
    {
        _camera.SetPosition({candidate.x, candidate.y, EdgeScrollDepth});
    }
}

// --- focus ---

Platform::Task<void> CameraController::FocusOn(Platform::Vector3 position, int delayMs)
{
    if (delayMs > 0)
    {
        // Its own statement, as above: the frame may be destroyed while it waits.
        const bool waited = co_await _loop.Delay(delayMs, _lifetime.Token());
        if (!waited)
        {
            co_return; // the controller went away meanwhile
        }
    }
    // The first glide away from rest remembers it; later ones (and the way back) keep it.
    const bool fromRest = !_hasRest;
    StopFocus();
    const Platform::Vector3 start = _camera.Position();
    if (fromRest && _openBoard)
    {
        _rest = start;
        _hasRest = true;
    }
    _returnPending = false;
    CancelReturn();
    Glide(KeepBoard({position.x, position.y, start.z}, false));
    if (_hasRest)
    {
        _tween.OnComplete(
            [this]
            {
                _returnPending = true;
                CancelReturn();
                _returnTimer = _loop.PostDelayed(ReturnDelayMs, [this] { ReturnToRest(); });
            });
    }
    // Nothing after this wait touches the controller: it may be gone when a kill resumes us.
    co_await Platform::TweenAwaiter(_tween);
}

void CameraController::Glide(Platform::Vector3 to)
{
    const Platform::Vector3 start = _camera.Position();
    _focusFrom = start;
    _focusTo = {to.x, to.y, start.z};
    _tween =
        _tweener.To([this](float t) { FocusStep(t); }, 0.0f, 1.0f, SecondsToMs(_cameraConfig.FocusTime()))
            .SetEase(Platform::Ease::InOutQuad)
            .SetTarget(this);
}

void CameraController::ReturnToRest()
{
    _returnTimer = 0;
    if (!_returnPending || !_hasRest)
    {
        return;
    }
    _returnPending = false;
    _hasRest = false;
    Glide(KeepBoard(_rest, true));
}

void CameraController::SettleOnBoard()
{
    StopFocus();
    ForgetRest();
    const Platform::Vector3 here = _camera.Position();
    const Platform::Vector3 kept = KeepBoard(here, true);
    _camera.SetPosition({kept.x, kept.y, here.z});
}

Platform::Vector3 CameraController::KeepBoard(Platform::Vector3 point, bool atRest) const
{
    const std::optional<Config::CameraBounds> open = _openBoard ? _openBoard() : std::nullopt;
    const float halfHeight = _camera.OrthographicSize();
    const auto width = static_cast<float>(_camera.ViewportWidth());
    const auto height = static_cast<float>(_camera.ViewportHeight());
    if (!open || !(halfHeight > 0.0f) || !(width > 0.0f) || !(height > 0.0f))
    {
        return point;
    }
    // Between the two limits, whichever way round they come.
    const auto between = [](float value, float a, float b) { return std::clamp(value, std::min(a, b), std::max(a, b)); };
    const float halfWidth = halfHeight * width / height;
    const float left = open->Center.x - open->Extents.x;
    const float right = open->Center.x + open->Extents.x;
    // A view wider than the open board shows it in the middle; a narrower one stays within it.
    point.x = right - left <= 2.0f * halfWidth ? open->Center.x : between(point.x, right - halfWidth, left + halfWidth);
    if (atRest)
    {
        const ScreenInsets insets = _insets ? _insets() : ScreenInsets{};
        const float unitsPerPixel = 2.0f * halfHeight / height;
        const float top = open->Center.y + open->Extents.y;
        const float bottom = open->Center.y - open->Extents.y;
        // The board's top edge below the HUD, its bottom edge above the strip.
        const float low = top - halfHeight + insets.Top * unitsPerPixel;
        const float high = bottom + halfHeight - insets.Bottom * unitsPerPixel;
        point.y = low <= high ? std::clamp(point.y, low, high) : (low + high) * 0.5f;
    }
    return point;
}

Platform::Task<void> CameraController::FocusOnHouse(HouseId houseId)
{
    const auto position = _buildings != nullptr ? _buildings->GetBuildingPosition(houseId) : std::nullopt;
    if (!position)
    {
        co_return;
    }
    co_await FocusOn(*position, 0);
}

void CameraController::StopFocus()
{
    // A stopped glide's waiter may start another glide right away: stop that one too.
    while (_tween.IsActive())
    {
        Platform::TweenHandle current = _tween;
        current.Kill();
    }
}

void CameraController::FocusStep(float progress)
{
    // Only the plane moves: the depth stays whatever a pan or an edge step last made it.
    const Platform::Vector3 point = Platform::Lerp(_focusFrom, _focusTo, progress);
    _camera.SetPosition({point.x, point.y, _camera.Position().z});
}

// --- boxes ---

bool CameraController::MayMoveTo(const Platform::Vector3& from, const Platform::Vector3& to) const
{
    const Config::CameraBounds& bounds = _cameraConfig.Bounds();
    if (Contains(bounds, to))
    {
        return true;
    }
    // A glide may leave the view outside the bounds (a character on the bottom row, a house beside
    // the board); the player can then still bring it back or along, never take it farther out.
    const Platform::Vector3 here{from.x, from.y, 0.0f};
    return !Contains(bounds, here) && OutsideBy(bounds, to) <= OutsideBy(bounds, here);
}

float CameraController::OutsideBy(const Config::CameraBounds& bounds, const Platform::Vector3& point)
{
    const auto beyond = [](float value, float centre, float extent)
    { return std::max(0.0f, std::abs(value - centre) - extent); };
    const float x = beyond(point.x, bounds.Center.x, bounds.Extents.x);
    const float y = beyond(point.y, bounds.Center.y, bounds.Extents.y);
    return std::hypot(x, y);
}

bool CameraController::Contains(const Config::CameraBounds& bounds, const Platform::Vector3& point)
{
    const auto within = [](float value, float centre, float extent)
    { return value >= centre - extent && value <= centre + extent; };
    return within(point.x, bounds.Center.x, bounds.Extents.x) &&
           within(point.y, bounds.Center.y, bounds.Extents.y) &&
           within(point.z, bounds.Center.z, bounds.Extents.z);
}

Config::CameraBounds CameraController::BoardBox(const Platform::ITileMap& tileMap, std::string_view layer)
{
    const auto cells = tileMap.Bounds(layer);
    const float size = tileMap.CellSize();
    if (!cells)
    {
        return {{0.0f, 0.0f, 0.0f}, {size * 0.5f, size * 0.5f, 0.0f}};
    }
    const Platform::Vector3 low = tileMap.CellToWorld(cells->min);
    const Platform::Vector3 high = tileMap.CellToWorld(cells->max);
    const Platform::Vector3 centre = (low + high) * 0.5f;
    return {{centre.x, centre.y, 0.0f},
            {(high.x - low.x + size) * 0.5f, (high.y - low.y + size) * 0.5f, 0.0f}};
}

Config::ScriptableObjectCameraConfig CameraController::FitBoard(const Config::CameraBounds& board,
                                                                int viewportWidth, int viewportHeight)
{
    const float width = static_cast<float>(std::max(viewportWidth, 1));
    const float height = static_cast<float>(std::max(viewportHeight, 1));
    const float halfWidth = std::max(std::fabs(board.Extents.x), 0.5f);
    const float halfHeight = std::max(std::fabs(board.Extents.y), 0.5f);
    // The orthographic size is half the visible height; the width follows the aspect.
    const float fit = std::max(halfHeight, halfWidth * height / width) * 1.08f;

    Config::ScriptableObjectCameraConfig config;
    config._minZoom = config._minZoomPortrait = std::max(fit * 0.45f, 1.0f);
    config._maxZoom = config._maxZoomPortrait = std::max(fit * 1.25f, config._minZoom);
    config._bounds = {{board.Center.x, board.Center.y, 0.0f}, {halfWidth, halfHeight, 1.0f}};
    config._zoomDelta = 0.5f;
    config._initialCamreaPosition = {board.Center.x, board.Center.y, PanDepth};
    config._initialCamreaZoom = fit;
    // A pan moves m / zoom world units per pixel; a finger covers 2 zoom / height per pixel. Match
    // them at both zoom limits.
    config._minZoomScrollMultiplier = 2.0f * config._minZoom * config._minZoom / height;
    config._maxZoomScrollMultiplier = 2.0f * config._maxZoom * config._maxZoom / height;
    // About two cells a second at the edge (one step a frame), from a border of a finger's width.
    config._autoDragSpeed = 0.035f * fit;
    config._startAutoDragDistanceFromEdge = 0.06f * std::min(width, height);
    return config;
}

} // namespace Hearthly::Merge
