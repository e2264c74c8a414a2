#pragma once

#include "BuildingsView/ISelectableHouse.h"
#include "BuildingsView/TimeText.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Event.h"
#include "Platform/Vector.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Hearthly::Platform
{
class ICamera;
class IRenderer;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class BuildingConfig;
class ISelectionManager;
class IUserInput;

// One house beside the board, drawn in the state of its configuration: ruins (level -1), the
// building site (level 0), a vanishing clip and the building loop with a countdown while upgrading,
// or the house of its grade with its appear clip; its resident shows once it is built. A pointer
// going down on it selects it, which opens the house panel. Held by shared_ptr: the selection holds it.
class BuildingView final : public ISelectableHouse, public std::enable_shared_from_this<BuildingView>
{
public:
    struct Pictures
    {
        std::string Ruins;
        std::string Site;
        std::array<std::string, 3> Grades;
        // The resident's picture; empty for none.
        std::string Resident;
    };

    enum class Figure
    {
        Ruins,
        Site,
        Grade1,
        Grade2,
        Grade3,
    };

    // The figures' clips; all play on one track.
    enum class Clip
    {
        None,
        BuildingStart,
        BuildingProcess,
        Level0Disappear,
        Level1Appear,
        Level2Appear,
        Level3Appear,
        Level1Disappear,
        Level21Disappear,
    };

    static constexpr float AppearMs = 450;
    static constexpr float DisappearMs = 600;
    static constexpr float BuildingStartMs = 300;
    static constexpr float BuildingProcessMs = 1200;

    // position: the view's world position; size: its side in world units (also the tap area).
    // houseRig: the figure the clips play on (its slots show the state's picture); without one the
    // clips are simple timed tweens of the picture, of the lengths above.
    BuildingView(BuildingConfig& buildingConfig, Pictures pictures, Platform::Vector3 position, float size,
                 const Platform::Animation::RigData* houseRig = nullptr);
    ~BuildingView() override;
    BuildingView(const BuildingView&) = delete;
    BuildingView& operator=(const BuildingView&) = delete;

    // Subscribes, writes the position into the house, starts its baskets and shows its state.
    void Start(IUserInput& userInput, ISelectionManager& selectionManager, const Platform::ICamera& camera);
    // Unsubscribes and stops the baskets (the scene goes away).
    void Destroy();

    BuildingConfig& GetBuildingConfig() const override { return _buildingConfig; }

    // Every frame: the clips move on and the countdown label follows the upgrade.
    void Update(float dtMs);
    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera) const;

    Figure ShownFigure() const { return _figure; }
    Clip PlayingClip() const { return _clip; }
    bool IsTimerShown() const { return _timerShown; }
    std::string_view TimerText() const { return _timer.View(); }
    bool IsResidentShown() const { return _residentShown; }
    Platform::Vector3 Position() const { return _position; }
    // The tap area contains the world point (depth not looked at).
    bool Contains(const Platform::Vector3& world) const;

    // The figure the clips play on; null without a rig.
    const Platform::Animation::SkeletonAnimation* Figures() const
    {
        return _figureAnimation ? &*_figureAnimation : nullptr;
    }
    // Something moves: the view must be drawn again next frame.
    bool IsAnimating() const { return _clip != Clip::None; }

    static std::string_view FigureName(Figure figure);
    static std::string_view ClipName(Clip clip);
    // The rig's name of the clip.
    static std::string_view RigClipName(Clip clip);

private:
    void OnPointerDown(Platform::Vector2 screen);
    void OnLevelChanged();
    void OnUpgradeStarted();
    void OnClipCompleted();
    void Play(Figure figure, Clip clip, Clip queued = Clip::None);
    // The current clip ended (timed, or the figure's completion).
    void OnCurrentClipEnded();
    void DrawTweened(Platform::IRenderer& renderer, Platform::Vector2 centre, float side) const;
    const std::string& Sprite() const;

    BuildingConfig& _buildingConfig;
    Pictures _pictures;
    Platform::Vector3 _position;
    float _size;
    std::optional<Platform::Animation::SkeletonAnimation> _figureAnimation;
    const Platform::ICamera* _camera = nullptr;
    ISelectionManager* _selection = nullptr;
    Figure _figure = Figure::Ruins;
    Clip _clip = Clip::None;
    Clip _queued = Clip::None;
    float _clipMs = 0;
    // The vanishing clip of an upgrade tells when it ends.
    bool _clipHandlerAttached = false;
    bool _timerShown = false;
    bool _residentShown = false;
    TimeText _timer;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge
