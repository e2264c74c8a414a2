#pragma once

#include "UI/Widgets/Widget.h"

namespace Hearthly::Platform
{
class ICamera;
}

namespace Hearthly::Merge
{
class DragImage;
}

namespace Hearthly::Merge::Ui
{

// Draws the board's drag image over the interface, one cell in size, so a held item stays in
// sight over the storage button and the panels. It never takes a pointer.
class DragImageLayer final : public Widget
{
  public:
    DragImageLayer();

    void Attach(const DragImage* dragImage, const Platform::ICamera* camera);
    // The side of the picture in output pixels: one world unit through the camera.
    float Side() const;

  protected:
    void DrawSelf(Platform::IRenderer& renderer, float alpha) override;

  private:
    const DragImage* _dragImage = nullptr;
    const Platform::ICamera* _camera = nullptr;
};

} // namespace Hearthly::Merge::Ui
