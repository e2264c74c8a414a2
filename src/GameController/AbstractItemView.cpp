/*
 * Implements the parts of an item view that do not depend on how it is drawn: the ready-to-merge
 * swing, the removal of attachments and the end of a delayed return to the pool. The swing shares
 * _transform with any other mover, so starting or stopping it first kills the tweens that move the
 * view.
 */
#include "GameController/AbstractItemView.h"

#include "GameController/ItemViewPool.h"
#include "GameController/ObstacleProgress.h"
#include "GameController/TimerUi.h"
#include "GameController/WorkshopBubbleUi.h"
#include "Platform/Tween/Tweener.h"

#include <utility>

namespace Hearthly::Merge
{

AbstractItemView::AbstractItemView(ViewKind kind, Platform::Tweener& tweener) : _tweener(tweener), _kind(kind)
{
}

AbstractItemView::~AbstractItemView()
{
    // Tweens write into this view's transform: never after it is gone.
    _tweener.KillTarget(this);
    _tweener.KillTarget(&_transform.Position);
    _tweener.KillTarget(&_transform.Scale);
    _tweener.KillTarget(&_transform.Alpha);
}

void AbstractItemView::StopMovement()
{
    // Our own animation and any other tween moving the view.
    _tweener.KillTarget(this);
    _tweener.KillTarget(&_transform.Position);
}

void AbstractItemView::StartReadyToMergeAnimation(const Platform::Vector3& cellPosition)
{
    if (_isPlayingAnimation)
    {
        return;
    }
    // Saved so that stopping can put the view back, since the yoyo tween may be killed anywhere in
    // its swing.
    _cellPosition = _transform.Position;
    _isPlayingAnimation = true;
    StopMovement();

    // Towards the cell, but never past it.
    const Platform::Vector3 toCell = cellPosition - _transform.Position;
    const float distance = Platform::Length(toCell);
    // A cell 1 unit away gives an end 0.25 units along the way; one 0.1 away is itself the end.
    // The first case also keeps a zero distance out of the division.
    const Platform::Vector3 end = distance <= ReadyToMergeDistance
                                      ? cellPosition
                                      : _transform.Position + toCell * (ReadyToMergeDistance / distance);
    _tweener.Move(_transform.Position, end, ReadyToMergeDurationMs)
        .SetLoops(-1, Platform::LoopType::Yoyo)
        .SetTarget(this);
}

void AbstractItemView::StopReadyToMergeAnimation()
{
    // Without this check a stray stop would move the view to an outdated _cellPosition.
    if (!_isPlayingAnimation)
    {
        return;
    }
    _isPlayingAnimation = false;
    StopMovement();
    _transform.Position = _cellPosition;
}

void AbstractItemView::RemoveObstacleProgress()
{
    // The pointer is cleared before Despawn runs, so a second removal, even one made during
    // Despawn, finds nothing to do.
    if (ObstacleProgress* attachment = std::exchange(_obstacleProgress, nullptr))
    {
        attachment->Despawn();
    }
}

void AbstractItemView::RemoveWorkshopBubble()
{
    if (WorkshopBubbleUi* attachment = std::exchange(_workshopBubble, nullptr))
    {
        attachment->Despawn();
    }
}

void AbstractItemView::RemoveTimerUi()
{
    if (TimerUi* attachment = std::exchange(_timerUi, nullptr))
    {
        attachment->Despawn();
    }
}

void AbstractItemView::FinishReturn()
{
    if (_isReturning && _pool != nullptr)
    {
        _pool->FinishReturn(*this);
    }
}

void AbstractItemView::RemoveAttachments()
{
    RemoveObstacleProgress();
    RemoveWorkshopBubble();
    RemoveTimerUi();
}

} // namespace Hearthly::Merge
