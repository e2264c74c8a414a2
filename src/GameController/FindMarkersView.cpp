/*
 * Paints a translucent glow and an opaque outline, one cell in size, over each active marker. The
 * view owns no markers and reads the pool's active list afresh at every Draw, so the pool must
 * outlive it.
 */
#include "GameController/FindMarkersView.h"

#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"
#include "TutorialSelection/TutorialSelectonPool.h"

namespace Hearthly::Merge
{

namespace
{
constexpr Platform::Color Frame{255, 170, 40, 255};
constexpr Platform::Color Glow{255, 220, 120, 70};
} // namespace

FindMarkersView::FindMarkersView(const TutorialSelectonPool& markers) : _markers(markers)
{
}

void FindMarkersView::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    const float side = cellSize * camera.PixelsPerUnit();
    for (const TutorialSelecton* marker : _markers.Active())
    {
        if (marker == nullptr || !marker->IsActive)
        {
            continue;
        }
        const Platform::Vector2 centre = camera.WorldToScreen(marker->Position);
        const Platform::RectF rect{centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
        // The glow goes first so that the outline lies on top; both use the same corner radius.
        renderer.FillRect(rect, Glow, side * 0.18f);
        renderer.DrawRect(rect, Frame, side * 0.07f, side * 0.18f);
    }
}

} // namespace Hearthly::Merge
