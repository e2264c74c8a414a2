#pragma once

#include "Config/CameraBounds.h"

namespace Hearthly::Merge::Config
{

class ICameraConfig
{
public:
    virtual ~ICameraConfig() = default;
    virtual float MinZoomScrollMultiplier() const = 0;
    virtual float MaxZoomScrollMultiplier() const = 0;
    // Landscape or portrait limits, by the screen's orientation at the time of the call.
    virtual float MinZoom() const = 0;
    virtual float MaxZoom() const = 0;
    virtual float ZoomDelta() const = 0;
    virtual const CameraBounds& Bounds() const = 0;
    virtual Platform::Vector3 InitialCameraPosition() const = 0;
    virtual float InitialCameraZoom() const = 0;
    virtual float FocusTime() const = 0;
    virtual float AutoDragSpeed() const = 0;
    virtual float StartAutoDragDistanceFromEdge() const = 0;
};

} // namespace Hearthly::Merge::Config
