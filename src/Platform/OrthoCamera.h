#pragma once

#include "Platform/ICamera.h"

namespace Hearthly::Platform
{

class OrthoCamera final : public ICamera
{
public:
    // Sizes below MinSize (and NaN) are raised to it; viewports are at least 1 x 1 pixel,
    // so the conversions never divide by zero.
    static constexpr float MinSize = 0.001f;

    OrthoCamera(int viewportWidth, int viewportHeight, float orthographicSize = 5.0f, Vector3 position = {});

    Vector3 Position() const override { return _position; }
    void SetPosition(const Vector3& position) override { _position = position; }
    float OrthographicSize() const override { return _size; }
    void SetOrthographicSize(float size) override;

    int ViewportWidth() const override { return _width; }
    int ViewportHeight() const override { return _height; }
    void SetViewport(int width, int height) override;

    Vector3 ScreenToWorld(const Vector2& screen) const override;
    Vector2 WorldToScreen(const Vector3& world) const override;
    float PixelsPerUnit() const override;

private:
    Vector3 _position;
    float _size = 5.0f;
    int _width = 1;
    int _height = 1;
};

} // namespace Hearthly::Platform
