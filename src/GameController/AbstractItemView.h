#pragma once

#include "GameController/IItemView.h"

namespace Hearthly::Platform
{
class ICamera;
class IRenderer;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class ItemViewPool;

// The base of every item view: the ready-to-merge animation, the shown item, the transform and
// the attachments. Views are made and reused by ItemViewPool.
class AbstractItemView : public IItemView
{
public:
    // How far the ready-to-merge animation moves the view, in world units, and in how long (ms).
    static constexpr float ReadyToMergeDistance = 0.25f;
    static constexpr float ReadyToMergeDurationMs = 300.0f;

    AbstractItemView(ViewKind kind, Platform::Tweener& tweener);
    ~AbstractItemView() override;
    AbstractItemView(const AbstractItemView&) = delete;
    AbstractItemView& operator=(const AbstractItemView&) = delete;

    void StartReadyToMergeAnimation(const Platform::Vector3& cellPosition) override;
    void StopReadyToMergeAnimation() override;
    void SetPosition(const Platform::Vector3& position) override { _transform.Position = position; }
    ViewTransform& Transform() override { return _transform; }
    const ViewTransform& Transform() const override { return _transform; }
    void SetView(const std::shared_ptr<ICellItem>& cellItem) override { _cellItem = cellItem; }
    const std::shared_ptr<ICellItem>& CellItem() const override { return _cellItem; }
    ViewKind Kind() const override { return _kind; }

    ObstacleProgress* GetObstacleProgress() const override { return _obstacleProgress; }
    void SetObstacleProgress(ObstacleProgress* attachment) override { _obstacleProgress = attachment; }
    void RemoveObstacleProgress() override;
    WorkshopBubbleUi* GetWorkshopBubble() const override { return _workshopBubble; }
    void SetWorkshopBubble(WorkshopBubbleUi* attachment) override { _workshopBubble = attachment; }
    void RemoveWorkshopBubble() override;
    TimerUi* GetTimerUi() const override { return _timerUi; }
    void SetTimerUi(TimerUi* attachment) override { _timerUi = attachment; }
    void RemoveTimerUi() override;
    void RemoveAttachments() override;

    bool IsPlayingAnimation() const { return _isPlayingAnimation; }

    // Called when the pool hands the view out again.
    virtual void Reset() = 0;
    // Draws the view (not its attachments) into the cell-sized square around its position.
    virtual void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera,
                      float cellSize) const = 0;

    // Out on the board (taken from its pool and not returned).
    bool IsSpawned() const { return _isSpawned; }

protected:
    Platform::Tweener& _tweener;

private:
    friend class ItemViewPool;

    void StopMovement();

    ViewKind _kind;
    ViewTransform _transform;
    bool _isPlayingAnimation = false;
    // Where the ready-to-merge animation started.
    Platform::Vector3 _cellPosition;
    std::shared_ptr<ICellItem> _cellItem;
    ObstacleProgress* _obstacleProgress = nullptr;
    WorkshopBubbleUi* _workshopBubble = nullptr;
    TimerUi* _timerUi = nullptr;
    const ItemViewPool* _pool = nullptr;
    bool _isSpawned = false;
};

} // namespace Hearthly::Merge
