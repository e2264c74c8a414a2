/*
 * Hands the attached drag image to the renderer at the size Side reads afresh from the camera at
 * each draw. Attach borrows both pointers, and either may be null.
 */
#include "UI/DragImageLayer.h"

#include "GameController/DragImage.h"
#include "Platform/ICamera.h"

namespace Hearthly::Merge::Ui
{

DragImageLayer::DragImageLayer() : Widget("dragimage")
{
    Stretch();
}

void DragImageLayer::Attach(const DragImage* dragImage, const Platform::ICamera* camera)
{
    _dragImage = dragImage;
    _camera = camera;
}

float DragImageLayer::Side() const
{
    // Without a camera the side is 0, and the image is still asked to draw.
    return _camera != nullptr ? _camera->PixelsPerUnit() : 0.0f;
}

void DragImageLayer::DrawSelf(Platform::IRenderer& renderer, float)
{
    if (_dragImage != nullptr)
    {
        _dragImage->Draw(renderer, Side());
    }
}

} // namespace Hearthly::Merge::Ui
