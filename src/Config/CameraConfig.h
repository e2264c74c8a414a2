/*
 * Keeps the camera's settings in public fields and serves them through the interface. Zoom limits
 * exist as a landscape and a portrait pair, and the getters choose between them on each call, so
 * the limits follow a turned screen without being set again.
 */
#pragma once

#include "Config/ICameraConfig.h"

#include <functional>

namespace Hearthly::Merge::Config
{

class CameraConfig : public ICameraConfig
{
public:
    float _minZoomScrollMultiplier = 0.0f;
    float _maxZoomScrollMultiplier = 0.0f;
    float _minZoom = 0.0f;
    float _maxZoom = 0.0f;
    float _minZoomPortrait = 0.0f;
    float _maxZoomPortrait = 0.0f;
    CameraBounds _bounds;
    float _zoomDelta = 10.0f;
    Platform::Vector3 _initialCameraPosition;
    // One value for both orientations, returned as stored and not clamped to the zoom limits here.
    float _initialCameraZoom = 0.0f;
    float _focusTime = 1.0f;
    float _autoDragSpeed = 0.01f;
    float _startAutoDragDistanceFromEdge = 10.0f;

    // Tells whether the screen is landscape (height less than width); portrait when unset.
    std::function<bool()> IsLandscape;

    float MinZoomScrollMultiplier() const override { return _minZoomScrollMultiplier; }
    float MaxZoomScrollMultiplier() const override { return _maxZoomScrollMultiplier; }
    float MinZoom() const override { return Landscape() ? _minZoom : _minZoomPortrait; }
    float MaxZoom() const override { return Landscape() ? _maxZoom : _maxZoomPortrait; }
    float ZoomDelta() const override { return _zoomDelta; }
    const CameraBounds& Bounds() const override { return _bounds; }
    Platform::Vector3 InitialCameraPosition() const override { return _initialCameraPosition; }
    float InitialCameraZoom() const override { return _initialCameraZoom; }
    float FocusTime() const override { return _focusTime; }
    float AutoDragSpeed() const override { return _autoDragSpeed; }
    float StartAutoDragDistanceFromEdge() const override { return _startAutoDragDistanceFromEdge; }

private:
    // Tests the callback first, since calling an empty std::function throws
    // std::bad_function_call.
    bool Landscape() const { return IsLandscape && IsLandscape(); }
};

} // namespace Hearthly::Merge::Config
