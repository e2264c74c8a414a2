/*
 * Converts between screen pixels and world units for a camera whose orthographic size is half the
 * visible height. The setters clamp their input and the constructor goes through them, so the
 * conversions can divide without checks.
 */
#include "Platform/OrthoCamera.h"

#include <algorithm>

namespace Hearthly::Platform
{

OrthoCamera::OrthoCamera(int viewportWidth, int viewportHeight, float orthographicSize, Vector3 position)
    : _position(position)
{
    SetViewport(viewportWidth, viewportHeight);
    SetOrthographicSize(orthographicSize);
}

void OrthoCamera::SetOrthographicSize(float size)
{
    // NaN fails the comparison and so ends up as MinSize.
    _size = size >= MinSize ? size : MinSize;
}

void OrthoCamera::SetViewport(int width, int height)
{
    _width = std::max(width, 1);
    _height = std::max(height, 1);
}

float OrthoCamera::PixelsPerUnit() const
{
    return static_cast<float>(_height / (2.0 * _size));
}

Vector3 OrthoCamera::ScreenToWorld(const Vector2& screen) const
{
    // Computed in double so that the two directions stay inverse to float precision.
    const double unitsPerPixel = 2.0 * _size / _height;
    // Screen y grows downwards and world y upwards, hence the minus. With height 960, size 5 and
    // the camera at the origin, screen y 0 gives 480 * 10 / 960 = 5.
    return {static_cast<float>(_position.x + (screen.x - _width / 2.0) * unitsPerPixel),
            static_cast<float>(_position.y - (screen.y - _height / 2.0) * unitsPerPixel), 0.0f};
}

Vector2 OrthoCamera::WorldToScreen(const Vector3& world) const
{
    const double pixelsPerUnit = _height / (2.0 * _size);
    return {static_cast<float>(_width / 2.0 + (double{world.x} - _position.x) * pixelsPerUnit),
            static_cast<float>(_height / 2.0 - (double{world.y} - _position.y) * pixelsPerUnit)};
}

} // namespace Hearthly::Platform
