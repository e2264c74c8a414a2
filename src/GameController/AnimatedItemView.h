#pragma once

#include "GameController/AbstractItemView.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Event.h"
#include "Platform/IRenderer.h"
#include "Platform/Scheduler.h"

#include <memory>
#include <optional>
#include <string>

namespace Hearthly::Platform
{
class ILog;
class IRandom;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IConfig;
class IItemsAnimationsConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{

class IMergable;
class ISpritesConfig;
class PotsModel;

// An item view drawn by a figure of the item rig: its clips play once when the item is shown or
// changes and then hold, a workshop loops an idle for its state, and the view fades when the
// tutorial leaves its item out. The kinds without behaviour of their own (wood, stone, clay, coins,
// plants, products, stars, crystals ...) use this class as it is.
class AnimatedItemView : public AbstractItemView
{
public:
    // Everything an animated view works with; all must outlive the view.
    struct Services
    {
        const ISpritesConfig& SpritesConfig;
        const Config::IConfig& Config;
        const Config::IItemsAnimationsConfig& ItemsAnimations;
        // The item rig; without one the views draw their item's picture and play nothing.
        const Platform::Animation::RigData* Rig = nullptr;
        Platform::Tweener& Tweener;
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        Platform::IRandom* Random = nullptr;
        // The pots the pot's view follows; without them the pot plays like any item.
        PotsModel* Pots = nullptr;
        // The look of items outside the tutorial's step.
        Platform::Color SemitransparentTint{255, 255, 255, 110};
    };

    // A transparency change takes effect this long after it is asked for.
    static constexpr int64_t TransparenceDelayMs = 500;
    // The clips play on this track.
    static constexpr int Track = 0;

    AnimatedItemView(ViewKind kind, const Services& services);
    ~AnimatedItemView() override;

    void SetView(const std::shared_ptr<ICellItem>& cellItem) override;
    const std::string& GetSprite() const override { return *_sprite; }
    void Reset() override;
    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const override;
    void Update(float dtMs) override;
    std::string_view CurrentClip() const override;
    bool IsClipLooping() const override;
    bool IsClipPlaying() const override;

    // Stops listening to the shown item (and whatever else the kind listens to).
    virtual void Unsubscribe();
    virtual void SetTransparence(bool isTransparent);
    virtual void PlayAnimations(const std::shared_ptr<ICellItem>& cellItem);

    bool IsTransparent() const { return _isTransparent; }
    // What the renderer shows: the semi-transparent look once a change has taken effect.
    bool IsSemitransparent() const { return _semitransparent; }
    bool IsMeshVisible() const { return _meshVisible; }
    // Null when the content has no item rig.
    Platform::Animation::SkeletonAnimation* SkeletonAnimator()
    {
        return _skeletonAnimation ? &*_skeletonAnimation : nullptr;
    }
    const Platform::Animation::SkeletonAnimation* SkeletonAnimator() const
    {
        return _skeletonAnimation ? &*_skeletonAnimation : nullptr;
    }

protected:
    bool OnReturnToPool() override;
    // What a transparency change does once its wait is over.
    virtual void ApplyTransparence(bool isTransparent);

    void PlayMergableAnimation(const ICellItem& cellItem);
    void PlayWorkshopAnimation(const ICellItem& cellItem);
    void PlaySingleAnimation(const ICellItem& cellItem);
    // Plays a clip once; when it completes the figure holds its last frame. Returns its entry.
    Platform::Animation::TrackEntryHandle PlayOnceThenHold(std::string_view clip);
    // Stops every clip and its callbacks, and any wait still pending.
    void StopEverything();
    void RefreshSprite();

    const Services _services;
    std::optional<Platform::Animation::SkeletonAnimation> _skeletonAnimation;
    std::shared_ptr<IMergable> _mergable;
    bool _meshVisible = false;
    bool _isTransparent = false;
    bool _semitransparent = false;
    // The last single clip started, to drop its completion handler.
    Platform::Animation::TrackEntryHandle _anim;

private:
    void ListenTo(const std::shared_ptr<ICellItem>& cellItem);
    void StopListening();

    const std::string* _sprite;
    Platform::ScopedConnection _stateChanged;
    Platform::ScopedConnection _positionChanged;
    Platform::ScopedConnection _levelUpped;
    Platform::TimerId _transparenceTimer = 0;
};

} // namespace Hearthly::Merge
