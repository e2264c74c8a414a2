#pragma once

#include "GameController/AnimatedItemView.h"

#include <cstdint>
#include <optional>

namespace Hearthly::Merge
{

// The lock over a locked cell: it sways while the cell is locked and, when the cell opens and the
// view goes back to its pool, plays its removal for a second before it is hidden.
class AnimatedCellLockView final : public AbstractItemView
{
public:
    // How long the removal shows before the view goes back to its pool.
    static constexpr int64_t RemoveDelayMs = 1000;

    AnimatedCellLockView(ViewKind kind, const AnimatedItemView::Services& services);
    ~AnimatedCellLockView() override;

    void SetView(const std::shared_ptr<ICellItem>& cellItem) override;
    const std::string& GetSprite() const override;
    // Does nothing: the lock starts again when it is given its next cell.
    void Reset() override {}
    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const override;
    void Update(float dtMs) override;
    std::string_view CurrentClip() const override;
    bool IsClipLooping() const override;
    bool IsClipPlaying() const override;

    int32_t RandomValue() const { return _randomValue; }
    // The lock's animation player; nullptr before its first cell.
    Platform::Animation::SkeletonAnimation* SkeletonAnimator() { return _animator ? &*_animator : nullptr; }
    int32_t Index() const { return _index; }

protected:
    bool OnReturnToPool() override;

private:
    void Start();

    const AnimatedItemView::Services _services;
    std::optional<Platform::Animation::SkeletonAnimation> _animator;
    int32_t _index = 0;
    int32_t _randomValue = 0;
    bool _started = false;
    bool _visible = false;
    Platform::TimerId _removeTimer = 0;
};

} // namespace Hearthly::Merge
