#pragma once

#include "Core/ItemId.h"
#include "GameController/AnimatedItemView.h"

#include <cstdint>
#include <memory>

namespace Hearthly::Merge
{

class Chest;

// A chest's view: shut, it plays its level's clip like any item; opening live it plays the level's
// opening once and then its opened clip once; shown again once opened (a reload) it plays the
// opening and loops the opened clip.
class AnimatedChestView final : public AnimatedItemView
{
public:
    using AnimatedItemView::AnimatedItemView;
    ~AnimatedChestView() override;

    // The chest the board gives a new view; a shut one is listened to until it opens.
    void Init(const std::shared_ptr<Chest>& chest);
    void SetView(const std::shared_ptr<ICellItem>& cellItem) override;
    void PlayAnimations(const std::shared_ptr<ICellItem>& cellItem) override;
    void Unsubscribe() override;

private:
    void Chest_Opened();

    std::shared_ptr<Chest> _chest;
    ItemId _itemId = ItemId::Log;
    int32_t _level = 0;
    Platform::ScopedConnection _opened;
};

} // namespace Hearthly::Merge
