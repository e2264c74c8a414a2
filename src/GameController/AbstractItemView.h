#pragma once

#include "GameController/IItemView.h"

#include <string_view>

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
    // Handed back to its pool and still finishing what it plays before it goes (a lock falling away).
    bool IsReturning() const { return _isReturning; }

    // Moves the view's own animation forward; called every frame for the views out on the board.
    virtual void Update(float /*dtMs*/) {}
    // What the view plays now, for the harness: the clip's name (empty for none) and its loop flag.
    virtual std::string_view CurrentClip() const { return {}; }
    virtual bool IsClipLooping() const { return false; }
    // The clip is moving the figure now (not held on its last frame, not frozen).
    virtual bool IsClipPlaying() const { return false; }

protected:
    // The pool takes the view back: it drops everything it listens to. A view that plays something
    // before it goes returns true and calls FinishReturn when it is done; it stays drawn meanwhile
    // and is not handed out again.
    virtual bool OnReturnToPool() { return false; }
    // Ends a return that OnReturnToPool kept open.
    void FinishReturn();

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
    ItemViewPool* _pool = nullptr;
    bool _isSpawned = false;
    bool _isReturning = false;
};

} // namespace Hearthly::Merge
