/*
 * Shows a lock as a skeleton animation, or as a plain sprite when there is no rig. The first
 * SetView with an item calls Start, which picks a pair of idle and destroy clips and loops the
 * idle. On its return to the pool the view plays the destroy clip of the same pair and stays drawn
 * until a timer resets it and calls FinishReturn. That timer also clears _started, so the next
 * SetView picks a pair afresh.
 */
#include "GameController/AnimatedCellLockView.h"

#include "Config/IItemsAnimationsConfig.h"
#include "GameController/ISpritesConfig.h"
#include "Platform/Animation/SkeletonDrawer.h"
#include "Platform/ICamera.h"
#include "Platform/IRandom.h"

namespace Hearthly::Merge
{

AnimatedCellLockView::AnimatedCellLockView(ViewKind kind, const AnimatedItemView::Services& services)
    : AbstractItemView(kind, services.Tweener), _services(services)
{
    if (services.Rig != nullptr)
    {
        _animator.emplace(*services.Rig);
    }
    _randomValue = services.Random != nullptr ? services.Random->Range(0, 5) : 0;
}

AnimatedCellLockView::~AnimatedCellLockView()
{
    // The wait belongs to the view: a scene that ends with a lock still falling away ends it too.
    if (_removeTimer != 0)
    {
        _services.Loop.Cancel(_removeTimer);
    }
}

void AnimatedCellLockView::Start()
{
    _started = true;
    const auto& pairs = _services.ItemsAnimations.CellLock();
    // Kept until the next Start, so that the removal clip matches the idle. It is 0 when there are
    // no pairs or no random source.
    _index = pairs.empty() || _services.Random == nullptr
                 ? 0
                 : _services.Random->Range(0, static_cast<int32_t>(pairs.size()));
    if (_animator && !pairs.empty())
    {
        _animator->SetEnabled(true);
        _animator->State().SetAnimation(AnimatedItemView::Track, pairs[static_cast<size_t>(_index)].Idle, true);
    }
}

void AnimatedCellLockView::SetView(const std::shared_ptr<ICellItem>& cellItem)
{
    AbstractItemView::SetView(cellItem);
    _visible = cellItem != nullptr;
    // A started lock that is given another item keeps its pair, and its idle clip is not
    // restarted.
    if (_visible && !_started)
    {
        Start();
    }
}

const std::string& AnimatedCellLockView::GetSprite() const
{
    return _services.SpritesConfig.GetTile(ItemId::LockedCellMarker, 0);
}

bool AnimatedCellLockView::OnReturnToPool()
{
    const auto& pairs = _services.ItemsAnimations.CellLock();
    // The index is checked again because it is 0 even for an empty list; then no clip plays, but
    // the delay below still runs.
    if (_animator && static_cast<size_t>(_index) < pairs.size())
    {
        _animator->SetEnabled(true);
        _animator->State().SetAnimation(AnimatedItemView::Track, pairs[static_cast<size_t>(_index)].Destroy, false);
    }
    // The timer, not the end of the clip, closes the return, so it also completes without a rig. A
    // clip longer than RemoveDelayMs is cut short.
    _removeTimer = _services.Loop.PostDelayed(RemoveDelayMs, [this] {
        // Zeroed first, so the destructor does not cancel a timer that has already fired.
        _removeTimer = 0;
        _started = false;
        _visible = false;
        if (_animator)
        {
            // Brings the figure back to its setup pose, so the next cell's lock does not begin
            // from the end of this removal.
            _animator->State().ClearTracks();
            _animator->Pose().SetToSetupPose();
            _animator->Pose().UpdateWorldTransform();
        }
        // Called last, when the view is already reset for its next use.
        FinishReturn();
    });
    return true;
}

void AnimatedCellLockView::Update(float dtMs)
{
    if (_animator)
    {
        _animator->Update(dtMs);
    }
}

std::string_view AnimatedCellLockView::CurrentClip() const
{
    const auto* clip = _animator ? _animator->State().Current(AnimatedItemView::Track) : nullptr;
    return clip != nullptr ? std::string_view(clip->Name) : std::string_view();
}

bool AnimatedCellLockView::IsClipPlaying() const
{
    if (!_animator || !_animator->IsEnabled())
    {
        return false;
    }
    const auto& state = _animator->State();
    const auto* clip = state.Current(AnimatedItemView::Track);
    // A looping clip counts as playing for as long as it is on the track, a single one until its
    // track time reaches its duration.
    return clip != nullptr && (state.IsLooping(AnimatedItemView::Track) || state.TrackTime(AnimatedItemView::Track) < clip->Duration);
}

bool AnimatedCellLockView::IsClipLooping() const
{
    return _animator && _animator->State().IsLooping(AnimatedItemView::Track);
}

void AnimatedCellLockView::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    // The skeleton is drawn with this sprite too, so an empty name hides the lock with or without
    // a rig.
    const std::string& sprite = GetSprite();
    if (!_visible || sprite.empty())
    {
        return;
    }
    const ViewTransform& transform = Transform();
    const Platform::Vector2 centre = camera.WorldToScreen(transform.Position);
    const float side = cellSize * transform.Scale * camera.PixelsPerUnit();
    if (_animator)
    {
        Platform::Animation::SkeletonDrawer::Draw(renderer, _animator->Pose(), centre, side, sprite, transform.Alpha);
        return;
    }
    Platform::SpriteStyle style;
    style.Alpha = transform.Alpha;
    renderer.DrawSprite(sprite, {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side}, style);
}

} // namespace Hearthly::Merge
