/*
 * Hands out board views and takes them back, keeping ownership apart from use. Each view is owned
 * by its kind's All list, while raw pointers to it move between that kind's Free list and the
 * shared _active list. Spawn takes from Free or creates, Despawn checks and detaches, and PutBack
 * clears the view and frees it. When OnReturnToPool returns true, PutBack waits for FinishReturn.
 */
#include "GameController/ItemViewPool.h"

#include "GameController/ItemView.h"

#include <algorithm>

namespace Hearthly::Merge
{

ItemViewPool::ItemViewPool(const ISpritesConfig& spritesConfig, const Config::IConfig& config,
                           Platform::Tweener& tweener)
    : _spritesConfig(spritesConfig), _config(config), _tweener(tweener)
{
    // Views share the board with many others: keep the hand-out list from growing in play.
    _active.reserve(256);
}

ItemViewPool::~ItemViewPool() = default;

void ItemViewPool::SetFactory(ViewKind kind, Factory factory)
{
    KindPool(kind).Make = std::move(factory);
}

AbstractItemView& ItemViewPool::Create(ViewKind kind)
{
    Pool& pool = KindPool(kind);
    std::unique_ptr<AbstractItemView> view;
    if (pool.Make)
    {
        view = pool.Make(kind);
    }
    if (view == nullptr)
    {
        view = std::make_unique<ItemView>(kind, _spritesConfig, _config, _tweener);
    }
    view->_pool = this;
    pool.All.push_back(std::move(view));
    return *pool.All.back();
}

void ItemViewPool::Prewarm(ViewKind kind, size_t count)
{
    Pool& pool = KindPool(kind);
    // Counts free views only: with 3 free and a count of 10 it makes 7 more, however many are on
    // the board.
    while (pool.Free.size() < count)
    {
        pool.Free.push_back(&Create(kind));
    }
}

AbstractItemView& ItemViewPool::Spawn(ViewKind kind)
{
    Pool& pool = KindPool(kind);
    AbstractItemView* view = nullptr;
    if (!pool.Free.empty())
    {
        view = pool.Free.back();
        pool.Free.pop_back();
    }
    else
    {
        view = &Create(kind);
    }
    view->Reset();
    view->_isSpawned = true;
    _active.push_back(view);
    return *view;
}

bool ItemViewPool::Despawn(IItemView& view)
{
    auto* item = dynamic_cast<AbstractItemView*>(&view);
    if (item == nullptr || item->_pool != this || !item->_isSpawned)
    {
        return false;
    }
    item->StopReadyToMergeAnimation();
    item->RemoveAttachments();
    item->_isSpawned = false;
    // _isSpawned is already false, so a second Despawn during the return is refused. _isReturning
    // is set only after this call, so a FinishReturn made from inside it is ignored.
    if (item->OnReturnToPool())
    {
        item->_isReturning = true;
        return true;
    }
    PutBack(*item);
    return true;
}

void ItemViewPool::FinishReturn(AbstractItemView& view)
{
    if (view._pool != this || !view._isReturning)
    {
        return;
    }
    view._isReturning = false;
    view.StopReadyToMergeAnimation();
    PutBack(view);
}

// The view must still be in _active, since erasing the end iterator is undefined; both callers
// ensure this, as a returning view stays listed.
void ItemViewPool::PutBack(AbstractItemView& view)
{
    // Calling the base version directly skips the override, so ItemView does no sprite lookup and
    // its renderer is not switched on.
    view.AbstractItemView::SetView(nullptr);
    view.SetPosition({});
    view.Transform() = {};
    // Kept in hand-out order: the drawing order of the board.
    _active.erase(std::find(_active.begin(), _active.end(), &view));
    KindPool(view.Kind()).Free.push_back(&view);
}

void ItemViewPool::Update(float dtMs)
{
    // By index: a view finishing its return leaves the list.
    for (size_t i = 0; i < _active.size(); ++i)
    {
        _active[i]->Update(dtMs);
    }
}

void ItemViewPool::DropActive()
{
    for (AbstractItemView* view : _active)
    {
        // The attachment pools outlive the scene's views.
        view->RemoveAttachments();
        // Destroys the view, leaving its pointer in _active stale until the clear below. Free
        // needs no change, as it holds no active views.
        std::erase_if(KindPool(view->Kind()).All, [view](const auto& owned) { return owned.get() == view; });
    }
    _active.clear();
}

} // namespace Hearthly::Merge
