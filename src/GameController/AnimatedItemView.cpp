/*
 * Shows a cell item as an animated skeleton, or as a plain sprite when the view has no rig.
 * SetView binds the item, picks its sprite, starts its clip and subscribes to its changes; each
 * later state, position or level change refreshes the sprite and replays the clip through the
 * virtual PlayAnimations. The subscriptions, the delayed transparency change and the clip
 * callbacks all capture the view, so returning it to the pool or destroying it has to end them.
 * Reset then clears the looks left by the previous item.
 */
#include "GameController/AnimatedItemView.h"

#include "Config/IItemsAnimationsConfig.h"
#include "GameController/ItemView.h"
#include "GameController/TimerUi.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ICellLocker.h"
#include "GameModel/IDestroyable.h"
#include "GameModel/IMergable.h"
#include "GameModel/IWorkshop.h"
#include "Platform/Animation/SkeletonDrawer.h"
#include "Platform/Format.h"
#include "Platform/ICamera.h"
#include "Platform/ILog.h"

#include <algorithm>

namespace Hearthly::Merge
{

namespace
{

const std::string& NoSprite()
{
    // Static, so its address stays valid for every view; _sprite can point here instead of being
    // null, and Draw dereferences it without a null check.
    static const std::string none;
    return none;
}

} // namespace

AnimatedItemView::AnimatedItemView(ViewKind kind, const Services& services)
    : AbstractItemView(kind, services.Tweener), _services(services), _sprite(&NoSprite())
{
    // Without a rig the player stays empty, the clip methods start nothing and Draw falls back to
    // the sprite.
    if (services.Rig != nullptr)
    {
        _skeletonAnimation.emplace(*services.Rig);
    }
}

AnimatedItemView::~AnimatedItemView()
{
    // A scene that ends drops its views without returning them: nothing may call back into them.
    StopListening();
    StopEverything();
}

void AnimatedItemView::SetView(const std::shared_ptr<ICellItem>& cellItem)
{
    if (cellItem == nullptr)
    {
        _meshVisible = false;
        if (CellItem() != nullptr)
        {
            // The old item has to be told before the base call below, which replaces the view's
            // pointer to it.
            CellItem()->SetIsVisible(false);
            StopListening();
        }
        AbstractItemView::SetView(nullptr);
        _sprite = &NoSprite();
        return;
    }
    if (CellItem() != cellItem)
    {
        StopListening();
        // The base stores the item first because RefreshSprite reads it back through CellItem.
        // Subscribing comes last, after the first clip has been started.
        AbstractItemView::SetView(cellItem);
        RefreshSprite();
        PlayAnimations(cellItem);
        ListenTo(cellItem);
    }
    else
    {
        RefreshSprite();
    }
    _meshVisible = true;
    cellItem->SetIsVisible(true);
    // The level-up listening moves with the shown item's mergable attribute.
    auto mergable = cellItem->GetAttribute<IMergable>();
    // StopListening cleared _mergable for a new item, so its attribute differs here and gets
    // subscribed. For the same item this catches an attribute that was added, replaced or removed
    // since the last call.
    if (mergable != _mergable)
    {
        _levelUpped.Disconnect();
        _mergable = std::move(mergable);
        if (_mergable != nullptr)
        {
            _levelUpped = _mergable->LevelUpped().Subscribe([this](IMergable&) {
                RefreshSprite();
                PlayAnimations(CellItem());
            });
        }
    }
}

void AnimatedItemView::ListenTo(const std::shared_ptr<ICellItem>& cellItem)
{
    const auto replay = [this](const std::shared_ptr<ICellItem>&) {
        RefreshSprite();
        PlayAnimations(CellItem());
    };
    _stateChanged = cellItem->StateChanged().Subscribe(replay);
    _positionChanged = cellItem->PositionChanged().Subscribe(replay);
}

void AnimatedItemView::StopListening()
{
    _stateChanged.Disconnect();
    _positionChanged.Disconnect();
    _levelUpped.Disconnect();
    // Cleared together with the connection, so that the comparison in SetView subscribes again if
    // the same attribute comes back.
    _mergable = nullptr;
}

void AnimatedItemView::Unsubscribe()
{
    StopListening();
}

void AnimatedItemView::RefreshSprite()
{
    // Only the address is kept, so the string SpriteOf returns must outlive this view's use of it.
    _sprite = &ItemView::SpriteOf(CellItem().get(), _services.SpritesConfig, _services.Config);
}

// The first matching kind wins: an item that is both mergable and producible plays its level clip,
// not its workshop clip. A producible item that is also destroyable goes on to the last test, and
// an item that reaches it with a cell locker starts no clip.
void AnimatedItemView::PlayAnimations(const std::shared_ptr<ICellItem>& cellItem)
{
    if (cellItem == nullptr)
    {
        return;
    }
    if (cellItem->HasAttribute<IMergable>())
    {
        PlayMergableAnimation(*cellItem);
    }
    else if (cellItem->HasAttribute<IProducible>() && !cellItem->HasAttribute<IDestroyable>())
    {
        PlayWorkshopAnimation(*cellItem);
    }
    else if (!cellItem->HasAttribute<ICellLocker>())
    {
        PlaySingleAnimation(*cellItem);
    }
}

Platform::Animation::TrackEntryHandle AnimatedItemView::PlayOnceThenHold(std::string_view clip)
{
    if (!_skeletonAnimation)
    {
        return {};
    }
    // An earlier clip may have switched the player off when it completed, so it is switched on
    // before each new one.
    _skeletonAnimation->SetEnabled(true);
    auto entry = _skeletonAnimation->State().SetAnimation(Track, clip, false);
    // The callback belongs to the entry: a view that is returned or reused clears its tracks, so it
    // never fires for an item the view no longer shows.
    entry.SetComplete([this] { _skeletonAnimation->SetEnabled(false); });
    return entry;
}

void AnimatedItemView::PlayMergableAnimation(const ICellItem& cellItem)
{
    // _anim is the entry PlaySingleAnimation kept; its completion would disable the player, which
    // the clip started below needs running.
    _anim.ClearComplete();
    const auto& entries = _services.ItemsAnimations.MergableItemsAnimations();
    const auto found = entries.find(cellItem.Id());
    if (found == entries.end() || found->second->Levels.empty())
    {
        return;
    }
    const auto mergable = cellItem.GetAttribute<IMergable>();
    const auto& levels = found->second->Levels;
    const int32_t level = mergable != nullptr ? mergable->Level() : 0;
    // With three clips, levels 0 and 1 play index 0 and level 3 plays index 2; level 5 gives index
    // 4, which is logged and lowered to 2. An item without the attribute counts as level 0.
    int32_t index = std::max(0, level - 1);
    if (index >= static_cast<int32_t>(levels.size()))
    {
        // A level past the authored clips (a save or content from another version) plays the last.
        _services.Log.Error(Platform::Format("MergableItemsAnimations wrong index {0} for item {1}", index,
                                             ItemIdToName(cellItem.Id())));
        index = static_cast<int32_t>(levels.size()) - 1;
    }
    PlayOnceThenHold(levels[static_cast<size_t>(index)]);
}

// Plays the start clip of the workshop's state once and then loops its idle clip. The player is
// not disabled on completion as in PlayOnceThenHold, because the idle clip has to keep moving.
void AnimatedItemView::PlayWorkshopAnimation(const ICellItem& cellItem)
{
    const auto& entries = _services.ItemsAnimations.WorkshopItemsAnimations();
    const auto found = entries.find(cellItem.Id());
    if (found == entries.end())
    {
        return;
    }
    const auto workshop = cellItem.GetAttribute<IWorkshop>();
    if (workshop == nullptr || !_skeletonAnimation)
    {
        return;
    }
    _skeletonAnimation->SetEnabled(true);
    const Config::WorkshopItemAnimations& clips = *found->second;
    const std::string* start = nullptr;
    const std::string* idle = nullptr;
    const char* missing = nullptr;
    switch (workshop->State())
    {
    case WorkshopStates::Ready:
        start = &clips.ReadyStart;
        idle = &clips.ReadyIdle;
        missing = "Can`t find animation ReadyStart in AnimatedItemView {0}";
        break;
    case WorkshopStates::Producing:
        start = &clips.ProducingStart;
        idle = &clips.ProducingIdle;
        missing = "Can`t find animation ProducingStart in AnimatedItemView {0}";
        break;
    case WorkshopStates::Broken:
        start = &clips.BrokenStart;
        idle = &clips.BrokenIdle;
        missing = "Can`t find animation BrokenStart in AnimatedItemView {0}";
        break;
    }
    // A state outside the three cases leaves the track as it was.
    if (start == nullptr)
    {
        return;
    }
    auto& state = _skeletonAnimation->State();
    // An empty name or a clip the player rejects is logged, and the idle clip is not queued
    // either.
    if (start->empty() || !state.SetAnimation(Track, *start, false).IsValid())
    {
        _services.Log.Error(Platform::Format(missing, ItemIdToName(cellItem.Id())));
        return;
    }
    if (!idle->empty())
    {
        state.AddAnimation(Track, *idle, true);
    }
}

void AnimatedItemView::PlaySingleAnimation(const ICellItem& cellItem)
{
    const auto& entries = _services.ItemsAnimations.SingleItemAnimations();
    const auto found = entries.find(cellItem.Id());
    if (found == entries.end())
    {
        _services.Log.Error(Platform::Format("{0} doen't existsin animations config", ItemIdToName(cellItem.Id())));
        return;
    }
    _anim = PlayOnceThenHold(found->second->Animation);
}

// _isTransparent is the last value asked for, while _semitransparent is the one being drawn, which
// follows after TransparenceDelayMs. Asking for true and then false within the delay cancels the
// first timer, so only false is applied. Repeating the same value returns early and does not
// restart the wait.
void AnimatedItemView::SetTransparence(bool isTransparent)
{
    if (isTransparent == _isTransparent)
    {
        return;
    }
    _isTransparent = isTransparent;
    // The wait belongs to the view: a newer change replaces it, and returning the view ends it.
    if (_transparenceTimer != 0)
    {
        _services.Loop.Cancel(_transparenceTimer);
    }
    _transparenceTimer = _services.Loop.PostDelayed(TransparenceDelayMs, [this, isTransparent] {
        // Zeroed first, so that later calls do not try to cancel a timer that has already fired.
        _transparenceTimer = 0;
        ApplyTransparence(isTransparent);
    });
}

void AnimatedItemView::ApplyTransparence(bool isTransparent)
{
    if (_skeletonAnimation)
    {
        // A semitransparent view is frozen on its current pose and moves again when the tint goes.
        _skeletonAnimation->SetEnabled(!isTransparent);
    }
    _semitransparent = isTransparent;
    if (TimerUi* timer = GetTimerUi())
    {
        timer->SetTransparent(isTransparent);
    }
}

void AnimatedItemView::StopEverything()
{
    if (_transparenceTimer != 0)
    {
        _services.Loop.Cancel(_transparenceTimer);
        _transparenceTimer = 0;
    }
    _anim = {};
    if (_skeletonAnimation)
    {
        // Clearing the tracks also drops their completion callbacks, which capture this view.
        _skeletonAnimation->State().ClearTracks();
        _skeletonAnimation->SetEnabled(false);
    }
}

bool AnimatedItemView::OnReturnToPool()
{
    if (CellItem() != nullptr)
    {
        // The virtual call lets a derived view drop its own subscriptions as well, such as the
        // chest view's Opened.
        Unsubscribe();
    }
    StopEverything();
    _meshVisible = false;
    // Nothing is left to play, so the view does not hold its return open.
    return false;
}

void AnimatedItemView::Reset()
{
    StopEverything();
    _meshVisible = false;
    _isTransparent = false;
    _semitransparent = false;
    _sprite = &NoSprite();
    if (_skeletonAnimation)
    {
        // Clearing the tracks does not restore the bones, so without this the next item would
        // start from the pose the last clip left. The world transform is recomputed because the
        // setup pose sets only local values.
        _skeletonAnimation->Pose().SetToSetupPose();
        _skeletonAnimation->Pose().UpdateWorldTransform();
    }
}

void AnimatedItemView::Update(float dtMs)
{
    if (_skeletonAnimation)
    {
        _skeletonAnimation->Update(dtMs);
    }
}

std::string_view AnimatedItemView::CurrentClip() const
{
    if (!_skeletonAnimation)
    {
        return {};
    }
    const auto* clip = _skeletonAnimation->State().Current(Track);
    return clip != nullptr ? std::string_view(clip->Name) : std::string_view();
}

bool AnimatedItemView::IsClipPlaying() const
{
    if (!_skeletonAnimation || !_skeletonAnimation->IsEnabled())
    {
        return false;
    }
    const auto& state = _skeletonAnimation->State();
    const auto* clip = state.Current(AnimatedItemView::Track);
    // A looping clip always counts as playing; a single one counts until its track time reaches
    // its duration. A clip held at its end or frozen by transparency was already ruled out by the
    // enabled check.
    return clip != nullptr && (state.IsLooping(AnimatedItemView::Track) || state.TrackTime(AnimatedItemView::Track) < clip->Duration);
}

bool AnimatedItemView::IsClipLooping() const
{
    return _skeletonAnimation && _skeletonAnimation->State().IsLooping(Track);
}

void AnimatedItemView::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    if (!_meshVisible || _sprite->empty())
    {
        return;
    }
    const ViewTransform& transform = Transform();
    if (transform.Alpha <= 0.0f)
    {
        return;
    }
    const Platform::Vector2 centre = camera.WorldToScreen(transform.Position);
    // With a cell size of 1, a scale of 1.5 and 100 pixels per unit the side is 150 pixels. The
    // skeleton is drawn from the centre, while the plain sprite needs its corner, 75 pixels left
    // of and above it.
    const float side = cellSize * transform.Scale * camera.PixelsPerUnit();
    const Platform::Color tint = _semitransparent ? _services.SemitransparentTint : Platform::Color::White();
    if (_skeletonAnimation)
    {
        Platform::Animation::SkeletonDrawer::Draw(renderer, _skeletonAnimation->Pose(), centre, side, *_sprite,
                                                  transform.Alpha, tint);
        return;
    }
    Platform::SpriteStyle style;
    style.Alpha = transform.Alpha;
    style.Tint = tint;
    renderer.DrawSprite(*_sprite, {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side}, style);
}

} // namespace Hearthly::Merge
