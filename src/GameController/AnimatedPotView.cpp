/*
 * Keeps the figure of a pooled board item in step with the pots model, looping the cooking clip
 * while the front pot cooks. Reset subscribes to the model and a return to the pool unsubscribes.
 * The loop starts either when the item is shown or on a model change, and both paths use the same
 * track.
 */
#include "GameController/AnimatedPotView.h"

#include "Config/IItemsAnimationsConfig.h"
#include "PotsModel/PotsModel.h"

namespace Hearthly::Merge
{

AnimatedPotView::~AnimatedPotView()
{
    _potsChanged.Disconnect();
}

void AnimatedPotView::Reset()
{
    AnimatedItemView::Reset();
    Init();
}

void AnimatedPotView::Init()
{
    _potsChanged.Disconnect();
    if (_services.Pots != nullptr)
    {
        _potsChanged = _services.Pots->Changed().Subscribe([this] { PotsModel_Changed(); });
    }
}

bool AnimatedPotView::OnReturnToPool()
{
    // Back in the pool the view plays nothing for the pots.
    _potsChanged.Disconnect();
    return AnimatedItemView::OnReturnToPool();
}

bool AnimatedPotView::IsFirstPotCooking() const
{
    if (_services.Pots == nullptr)
    {
        return false;
    }
    const auto& pots = _services.Pots->Pots();
    return !pots.empty() && pots.front() != nullptr && pots.front()->IsCooking();
}

void AnimatedPotView::PlayAnimations(const std::shared_ptr<ICellItem>& cellItem)
{
    AnimatedItemView::PlayAnimations(cellItem);
    // An open subscription is required too: once a change has found the pot list empty, no loop
    // starts until the next Reset.
    if (cellItem == nullptr || !_skeletonAnimation || !_potsChanged.Connected() || !IsFirstPotCooking())
    {
        return;
    }
    // The item's clip now leads into the loop, so its completion handler must not run and put the
    // figure on hold.
    _anim.ClearComplete();
    _skeletonAnimation->SetEnabled(true);
    _skeletonAnimation->State().AddAnimation(Track, _services.ItemsAnimations.PotAnimations().CookAnimation, true);
}

void AnimatedPotView::PotsModel_Changed()
{
    const auto& pots = _services.Pots->Pots();
    if (pots.empty())
    {
        // Listening resumes only through Init.
        _potsChanged.Disconnect();
        return;
    }
    if (pots.front() == nullptr || !pots.front()->IsCooking() || !_skeletonAnimation)
    {
        return;
    }
    const std::string& cook = _services.ItemsAnimations.PotAnimations().CookAnimation;
    const auto* current = _skeletonAnimation->State().Current(Track);
    // Every tick of the cooking raises a change: a loop already playing goes on.
    if (current != nullptr && current->Name == cook && _skeletonAnimation->State().IsLooping(Track))
    {
        return;
    }
    _skeletonAnimation->SetEnabled(true);
    _skeletonAnimation->State().SetAnimation(Track, cook, true);
}

} // namespace Hearthly::Merge
