/*
 * Adds the opening of a chest to the animated item view. Two paths lead to the opening clips:
 * PlayAnimations finds the item's chest already opened, or the Opened signal that Init subscribed
 * to calls Chest_Opened. The signal path has no item at hand, so it relies on the id and level
 * that SetView stored earlier. Both look the clips up by item id and then by level, and log an
 * error when the configuration has none.
 */
#include "GameController/AnimatedChestView.h"

#include "Config/IItemsAnimationsConfig.h"
#include "Core/ItemIdHelpers.h"
#include "GameModel/CellHelper.h"
#include "GameModel/Chest.h"
#include "GameModel/ICellItem.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"

namespace Hearthly::Merge
{

AnimatedChestView::~AnimatedChestView()
{
    // The base destructor ends only its own subscriptions; this one also captures the view.
    _opened.Disconnect();
}

void AnimatedChestView::Init(const std::shared_ptr<Chest>& chest)
{
    _opened.Disconnect();
    _chest = chest;
    if (_chest != nullptr && !_chest->IsOpened())
    {
        _opened = _chest->Opened.Subscribe([this] { Chest_Opened(); });
    }
}

void AnimatedChestView::SetView(const std::shared_ptr<ICellItem>& cellItem)
{
    if (cellItem != nullptr)
    {
        // Stored before the base call and on every call with an item, even when the base sees the
        // same item and replays nothing.
        _itemId = cellItem->Id();
        _level = CellHelper::GetLevel(*cellItem);
    }
    AnimatedItemView::SetView(cellItem);
}

void AnimatedChestView::Unsubscribe()
{
    AnimatedItemView::Unsubscribe();
    _opened.Disconnect();
    _chest = nullptr;
}

void AnimatedChestView::PlayAnimations(const std::shared_ptr<ICellItem>& cellItem)
{
    if (cellItem == nullptr)
    {
        return;
    }
    if (!ItemIdHelpers::IsChest(cellItem->Id()))
    {
        AnimatedItemView::PlayAnimations(cellItem);
        return;
    }
    const auto chest = cellItem->GetAttribute<Chest>();
    // The state is read from the item's own attribute, not from _chest, so the choice does not
    // depend on Init having run.
    if (chest == nullptr || !chest->IsOpened())
    {
        PlayMergableAnimation(*cellItem);
        return;
    }
    if (!_skeletonAnimation)
    {
        return;
    }
    // A shut clip that has finished leaves the player disabled, so the opening would not move
    // without this.
    _skeletonAnimation->SetEnabled(true);
    const auto& entries = _services.ItemsAnimations.ChestOpenAnimations();
    const auto found = entries.find(cellItem->Id());
    if (found == entries.end())
    {
        _services.Log.Error(Platform::Format("Not found ChestOpenAnimations for item: {0}", ItemIdToName(cellItem->Id())));
        return;
    }
    const int32_t level = CellHelper::GetLevel(*cellItem);
    const auto& levels = found->second->Levels;
    // Levels count from 1 and the list from 0: with three entries, level 3 reads index 2, while 0
    // and 4 are refused.
    if (level < 1 || level > static_cast<int32_t>(levels.size()))
    {
        _services.Log.Error(Platform::Format("ChestOpenAnimationsLevel wrong index {0} for item {1}", level,
                                             ItemIdToName(cellItem->Id())));
        return;
    }
    const Config::ChestAnimations& clips = levels[static_cast<size_t>(level - 1)];
    auto& state = _skeletonAnimation->State();
    state.SetAnimation(Track, clips.OpenAnimation, false);
    state.AddAnimation(Track, clips.OpenedAnimation, true);
}

void AnimatedChestView::Chest_Opened()
{
    if (_level < 1)
    {
        _services.Log.Error(Platform::Format("Chest_Opened wrong index {0} for item {1}", _level, ItemIdToName(_itemId)));
        return;
    }
    const auto& entries = _services.ItemsAnimations.ChestOpenAnimations();
    const auto found = entries.find(_itemId);
    if (found == entries.end())
    {
        _services.Log.Error(Platform::Format("Not found ChestOpenAnimations for item: {0}", ItemIdToName(_itemId)));
        return;
    }
    const auto& levels = found->second->Levels;
    if (static_cast<int32_t>(levels.size()) < _level)
    {
        _services.Log.Error(Platform::Format("Not found ChestOpenAnimations for item: {0} for level {1}",
                                             ItemIdToName(_itemId), _level));
        return;
    }
    if (!_skeletonAnimation)
    {
        return;
    }
    _skeletonAnimation->SetEnabled(true);
    const Config::ChestAnimations& clips = levels[static_cast<size_t>(_level - 1)];
    auto& state = _skeletonAnimation->State();
    state.SetAnimation(Track, clips.OpenAnimation, false);
    // Queued behind the opening on the same track and not looped, unlike the clip PlayAnimations
    // queues for a chest that is already open.
    state.AddAnimation(Track, clips.OpenedAnimation, false);
}

} // namespace Hearthly::Merge
