#pragma once

#include "GameController/AnimatedItemView.h"

#include <memory>

namespace Hearthly::Merge
{

class IDestroyable;

// An obstacle's view: its clip plays at every destroy step, and its progress attachment fades with
// it.
class AnimatedObstaclesView final : public AnimatedItemView
{
public:
    using AnimatedItemView::AnimatedItemView;
    ~AnimatedObstaclesView() override;

    void SetView(const std::shared_ptr<ICellItem>& cellItem) override;
    void Unsubscribe() override;

protected:
    void ApplyTransparence(bool isTransparent) override;

private:
    void DestroyStepCompleted();

    std::shared_ptr<IDestroyable> _destroyable;
    Platform::ScopedConnection _stepCompleted;
};

} // namespace Hearthly::Merge
