#pragma once

#include "GameController/ViewKind.h"
#include "Platform/Vector.h"

#include <memory>
#include <string>

namespace Hearthly::Merge
{

class ICellItem;
class ObstacleProgress;
class TimerUi;
class WorkshopBubbleUi;

// The view of one board item: a world object at a cell, with small attachments over it.
class IItemView
{
public:
    // Where and how the view stands in the world.
    struct ViewTransform
    {
        // World position of the view's centre.
        Platform::Vector3 Position;
        // Size in cells.
        float Scale = 1.0f;
        // 0 (invisible) .. 1 (opaque).
        float Alpha = 1.0f;
    };

    virtual ~IItemView() = default;

    // Moves the view a little towards the cell it would merge into, back and forth, until stopped.
    virtual void StartReadyToMergeAnimation(const Platform::Vector3& cellPosition) = 0;
    // Puts the view back where the animation started.
    virtual void StopReadyToMergeAnimation() = 0;
    // Shows the item; with no item the view shows nothing (the held item's cell during a drag).
    virtual void SetView(const std::shared_ptr<ICellItem>& cellItem) = 0;
    // The sprite shown; empty when there is none.
    virtual const std::string& GetSprite() const = 0;
    virtual void SetPosition(const Platform::Vector3& position) = 0;
    // The item shown, or nullptr.
    virtual const std::shared_ptr<ICellItem>& CellItem() const = 0;
    virtual ViewTransform& Transform() = 0;
    virtual const ViewTransform& Transform() const = 0;

    // The pool this view comes from.
    virtual ViewKind Kind() const = 0;

    // Attachments, at most one of each. Set attaches (nullptr detaches without despawning);
    // Remove returns the attachment to its pool and detaches it.
    virtual ObstacleProgress* GetObstacleProgress() const = 0;
    virtual void SetObstacleProgress(ObstacleProgress* attachment) = 0;
    virtual void RemoveObstacleProgress() = 0;
    virtual WorkshopBubbleUi* GetWorkshopBubble() const = 0;
    virtual void SetWorkshopBubble(WorkshopBubbleUi* attachment) = 0;
    virtual void RemoveWorkshopBubble() = 0;
    virtual TimerUi* GetTimerUi() const = 0;
    virtual void SetTimerUi(TimerUi* attachment) = 0;
    virtual void RemoveTimerUi() = 0;
    // Returns every attachment to its pool.
    virtual void RemoveAttachments() = 0;
};

} // namespace Hearthly::Merge
