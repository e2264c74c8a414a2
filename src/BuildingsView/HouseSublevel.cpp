/*
 * Draws a centred row of up to five round marks, one for each star of a house. Refresh turns the
 * star count into flags and Draw reads only those, so a new count shows after the next Refresh.
 */
#include "BuildingsView/HouseSublevel.h"

#include "Buildings/BuildingConfig.h"
#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"

namespace Hearthly::Merge
{

namespace
{
constexpr Platform::Color Lit{255, 196, 40, 255};
constexpr Platform::Color Outline{120, 84, 40, 200};
// The marks' side and spacing in world units.
constexpr float Side = 0.16f;
constexpr float Step = 0.2f;
} // namespace

HouseSublevel::HouseSublevel(const BuildingConfig& buildingConfig, Platform::Vector3 position)
    : _buildingConfig(buildingConfig), _position(position)
{
}

void HouseSublevel::Refresh()
{
    const int32_t stars = _buildingConfig.Subgrade();
    for (size_t i = 0; i < StarsCount; ++i)
    {
        // A count of 2 lights indices 0 and 1; zero or less lights none, and more than five lights
        // all.
        _stars[i] = static_cast<int32_t>(i) < stars;
    }
}

void HouseSublevel::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera) const
{
    const float ppu = camera.PixelsPerUnit();
    const Platform::Vector2 centre = camera.WorldToScreen(_position);
    const float side = Side * ppu;
    for (size_t i = 0; i < StarsCount; ++i)
    {
        if (!_stars[i])
        {
            continue;
        }
        // Index 2 sits on the centre, so index 0 lies 0.4 units to its left.
        const float x = centre.x + (static_cast<float>(i) - 2.0f) * Step * ppu - side * 0.5f;
        const Platform::RectF box{x, centre.y - side * 0.5f, side, side};
        renderer.FillRect(box, Lit, side * 0.5f);
        renderer.DrawRect(box, Outline, 1.0f, side * 0.5f);
    }
}

} // namespace Hearthly::Merge
