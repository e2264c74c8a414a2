#pragma once

#include "Platform/Vector.h"

namespace Hearthly::Platform
{

// The board's orthographic camera looking along the world's depth axis. Its orthographic size
// is half the visible height in world units. Screen points are pixels of the viewport with the
// origin at the top-left corner and y growing downward; world y grows upward.
class ICamera
{
public:
    virtual ~ICamera() = default;

    virtual Vector3 Position() const = 0;
    virtual void SetPosition(const Vector3& position) = 0;
    virtual float OrthographicSize() const = 0;
    virtual void SetOrthographicSize(float size) = 0;

    virtual int ViewportWidth() const = 0;
    virtual int ViewportHeight() const = 0;
    virtual void SetViewport(int width, int height) = 0;

    // The world point under a screen point, at depth 0.
    virtual Vector3 ScreenToWorld(const Vector2& screen) const = 0;
    // The screen point of a world point (its depth does not matter).
    virtual Vector2 WorldToScreen(const Vector3& world) const = 0;
    // Screen pixels per world unit at the current size.
    virtual float PixelsPerUnit() const = 0;
};

} // namespace Hearthly::Platform
