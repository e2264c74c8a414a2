#pragma once

namespace Hearthly::Platform
{
class ICamera;
class IRenderer;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class TutorialSelectonPool;

// Draws the find markers: a bright frame over every cell that holds an item a task leads to.
class FindMarkersView
{
  public:
    explicit FindMarkersView(const TutorialSelectonPool& markers);

    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const;

  private:
    const TutorialSelectonPool& _markers;
};

} // namespace Hearthly::Merge
