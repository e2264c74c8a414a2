#pragma once

#include "GameController/AnimatedItemView.h"

namespace Hearthly::Merge
{

// The cooking pot's view: while the first pot cooks, its cooking clip loops (until another clip
// replaces it). It follows the pots from the moment it is taken from its pool until it goes back.
class AnimatedPotView final : public AnimatedItemView
{
public:
    using AnimatedItemView::AnimatedItemView;
    ~AnimatedPotView() override;

    // Taken from the pool: listens to the pots again.
    void Reset() override;
    void Init();
    // The item's own clip, then the cooking loop when the first pot is cooking already (a pot
    // shown again mid-cooking, after a reload or a move).
    void PlayAnimations(const std::shared_ptr<ICellItem>& cellItem) override;

protected:
    bool OnReturnToPool() override;

private:
    void PotsModel_Changed();
    bool IsFirstPotCooking() const;

    Platform::ScopedConnection _potsChanged;
};

} // namespace Hearthly::Merge
