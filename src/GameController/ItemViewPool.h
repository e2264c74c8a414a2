#pragma once

#include "Core/ItemId.h"
#include "GameController/AbstractItemView.h"
#include "GameController/ViewKind.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Hearthly::Merge::Config
{
class IConfig;
}

namespace Hearthly::Merge
{

class ISpritesConfig;

// The item views of the board, one pool per view kind. Views are made on first need and reused;
// every kind makes static-sprite views until it is given a factory of its own. The pool owns its
// views: a view handed out stays valid until it is returned, dropped, or the pool goes.
class ItemViewPool
{
public:
    using Factory = std::function<std::unique_ptr<AbstractItemView>(ViewKind)>;

    ItemViewPool(const ISpritesConfig& spritesConfig, const Config::IConfig& config,
                 Platform::Tweener& tweener);
    ~ItemViewPool();
    ItemViewPool(const ItemViewPool&) = delete;
    ItemViewPool& operator=(const ItemViewPool&) = delete;

    // Views of this kind are made by factory from now on (views already made stay).
    void SetFactory(ViewKind kind, Factory factory);

    // A view of the kind, reset, at the origin with no item and no attachments.
    AbstractItemView& Spawn(ViewKind kind);
    AbstractItemView& Spawn(ItemId itemId) { return Spawn(GetViewKind(itemId)); }
    // Stops its animation, returns its attachments and keeps it for reuse. False (and nothing
    // done) when the view is not one of this pool's views out on the board. A view that plays
    // something before it goes stays among the active views (drawn, never handed out) until it is
    // done.
    bool Despawn(IItemView& view);
    // Moves every active view's own animation forward.
    void Update(float dtMs);
    // Destroys every view out on the board without returning it (the end of a scene); their
    // attachments go back to their pools.
    void DropActive();
    // Makes views ahead of play so that none are made during it.
    void Prewarm(ViewKind kind, size_t count);

    // The views out on the board (and those finishing their return), in the order they were handed out.
    const std::vector<AbstractItemView*>& ActiveViews() const { return _active; }
    size_t CreatedCount(ViewKind kind) const { return KindPool(kind).All.size(); }
    size_t FreeCount(ViewKind kind) const { return KindPool(kind).Free.size(); }

private:
    friend class AbstractItemView;

    // The end of a return the view kept open.
    void FinishReturn(AbstractItemView& view);
    void PutBack(AbstractItemView& view);

    struct Pool
    {
        Factory Make;
        std::vector<std::unique_ptr<AbstractItemView>> All;
        std::vector<AbstractItemView*> Free;
    };

    Pool& KindPool(ViewKind kind) { return _pools[static_cast<size_t>(kind)]; }
    const Pool& KindPool(ViewKind kind) const { return _pools[static_cast<size_t>(kind)]; }
    AbstractItemView& Create(ViewKind kind);

    const ISpritesConfig& _spritesConfig;
    const Config::IConfig& _config;
    Platform::Tweener& _tweener;
    std::array<Pool, ViewKindCount> _pools;
    std::vector<AbstractItemView*> _active;
};

} // namespace Hearthly::Merge
