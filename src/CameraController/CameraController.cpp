#include "CameraController/CameraController.h"

#include "Platform/ICamera.h"
#include "Platform/ITileMap.h"
#include "SelectionManager/ISelectionManager.h"
#include "UserInput/IUserInput.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge
{

CameraController::CameraController(Platform::ICamera& camera, const Config::ICameraConfig* config,
                                   const Config::CameraBounds& board, std::function<bool()> isItemHeld)
    : _camera(camera), _fitted(FitBoard(board, camera.ViewportWidth(), camera.ViewportHeight())),
      _cameraConfig(config != nullptr ? config : &_fitted), _isItemHeld(std::move(isItemHeld))
{
    _camera.SetPosition(_cameraConfig->InitialCameraPosition());
    _camera.SetOrthographicSize(_cameraConfig->InitialCameraZoom());
    _currentZoom = _camera.OrthographicSize();
}

CameraController::CameraController(Platform::ICamera& camera, const Config::ICameraConfig* config,
                                   const Config::CameraBounds& board, IUserInput& userInput,
                                   const ISelectionManager& selectionManager)
    : CameraController(camera, config, board,
                       [&selectionManager] { return selectionManager.DraggingItem() != nullptr; })
{
    Listen(userInput.InputMoveReceived(), userInput.InputScaleReceived());
}

CameraController::~CameraController()
{
    Dispose();
}

void CameraController::Listen(Platform::Event<Platform::Vector2, Platform::Vector2>& inputMoveReceived,
                              Platform::Event<float>& inputScaleReceived)
{
    _subscriptions +=
        inputMoveReceived.Subscribe([this](const Platform::Vector2& position, const Platform::Vector2& delta)
                                    { OnInputMove(position, delta); });
    _subscriptions += inputScaleReceived.Subscribe([this](float delta) { OnInputScale(delta); });
}

void CameraController::Dispose()
{
    _subscriptions.Clear();
}

void CameraController::OnInputScale(float delta)
{
    if (!std::isfinite(delta))
    {
        return;
    }
    // Limits in either order: authored limits the wrong way round still keep the zoom between them.
    const float a = _cameraConfig->MinZoom();
    const float b = _cameraConfig->MaxZoom();
    const float zoom = _currentZoom - _cameraConfig->ZoomDelta() * delta;
    _currentZoom = std::clamp(zoom, std::min(a, b), std::max(a, b));
    _camera.SetOrthographicSize(_currentZoom);
}

float CameraController::ScrollMultiplier() const
{
    const float minZoom = _cameraConfig->MinZoom();
    const float range = _cameraConfig->MaxZoom() - minZoom;
    const float t = range != 0.0f ? std::clamp((_currentZoom - minZoom) / range, 0.0f, 1.0f) : 0.0f;
    const float low = _cameraConfig->MinZoomScrollMultiplier();
    return low + (_cameraConfig->MaxZoomScrollMultiplier() - low) * t;
}

void CameraController::OnInputMove(const Platform::Vector2& position, const Platform::Vector2& delta)
{
    const float m = ScrollMultiplier();
    if (_isItemHeld && _isItemHeld())
    {
        _currentPointerPosition = position;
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
    if (Contains(_cameraConfig->Bounds(), candidate))
    {
        _camera.SetPosition({candidate.x, candidate.y, PanDepth});
    }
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
    return config;
}

} // namespace Hearthly::Merge
