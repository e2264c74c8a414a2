/*
 * Shows one house as a small state machine of a figure, a current clip and an optional queued
 * clip. Level and upgrade events from the BuildingConfig choose the state through Play, and the
 * end of a clip moves it on through OnCurrentClipEnded. Clips run either on the rig, which reports
 * completion by callback, or on the timer _clipMs, which Update advances and DrawTweened turns
 * into scale, alpha and lift. Start must come before pointer input or house events can have an
 * effect.
 */
#include "BuildingsView/BuildingView.h"

#include "Buildings/BuildingConfig.h"
#include "Platform/Animation/SkeletonDrawer.h"
#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"
#include "SelectionManager/ISelectionManager.h"
#include "UserInput/IUserInput.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Hearthly::Merge
{

namespace
{

// Used only for the timed clips; with a rig, the rig's own clips decide when they end. None gives
// 0, which DrawTweened treats as a finished clip.
float DurationOf(BuildingView::Clip clip)
{
    using Clip = BuildingView::Clip;
    switch (clip)
    {
    case Clip::BuildingStart: return BuildingView::BuildingStartMs;
    case Clip::BuildingProcess: return BuildingView::BuildingProcessMs;
    case Clip::Level1Appear:
    case Clip::Level2Appear:
    case Clip::Level3Appear: return BuildingView::AppearMs;
    case Clip::Level0Disappear:
    case Clip::Level1Disappear:
    case Clip::Level21Disappear: return BuildingView::DisappearMs;
    case Clip::None: break;
    }
    return 0;
}

// These are the clips whose end may lead to the building site, see OnCurrentClipEnded.
bool IsVanishing(BuildingView::Clip clip)
{
    using Clip = BuildingView::Clip;
    return clip == Clip::Level0Disappear || clip == Clip::Level1Disappear || clip == Clip::Level21Disappear;
}

bool HasEveryClip(const Platform::Animation::RigData& rig)
{
    using Clip = BuildingView::Clip;
    // A new clip must be added to this list, or a rig without it would still be accepted. None is
    // left out because it has no rig clip.
    for (Clip clip : {Clip::BuildingStart, Clip::BuildingProcess, Clip::Level0Disappear, Clip::Level1Appear,
                      Clip::Level2Appear, Clip::Level3Appear, Clip::Level1Disappear, Clip::Level21Disappear})
    {
        if (rig.FindClip(BuildingView::RigClipName(clip)) == nullptr)
        {
            return false;
        }
    }
    return true;
}

constexpr Platform::Color TimerBack{92, 64, 44, 215};
constexpr Platform::Color TimerInk{255, 252, 245, 255};

} // namespace

BuildingView::BuildingView(BuildingConfig& buildingConfig, Pictures pictures, Platform::Vector3 position, float size,
                           const Platform::Animation::RigData* houseRig)
    : _buildingConfig(buildingConfig), _pictures(std::move(pictures)), _position(position), _size(size)
{
    // A rig missing one of the clips would leave a house stuck on it: the timed clips stand in.
    if (houseRig != nullptr && HasEveryClip(*houseRig))
    {
        _figureAnimation.emplace(*houseRig);
    }
}

BuildingView::~BuildingView()
{
    // The handlers capture this, so they are dropped here even if Destroy was not called.
    _subscriptions.Clear();
}

void BuildingView::Start(IUserInput& userInput, ISelectionManager& selectionManager, const Platform::ICamera& camera)
{
    _camera = &camera;
    _selection = &selectionManager;
    // A second Start replaces the handlers instead of doubling them.
    _subscriptions.Clear();
    _subscriptions += userInput.PointerDownInputReceived().Subscribe([this](Platform::Vector2 screen) { OnPointerDown(screen); });
    _subscriptions += _buildingConfig.LevelChanged().Subscribe([this] { OnLevelChanged(); });
    _subscriptions += _buildingConfig.UpgradeStarted().Subscribe([this] { OnUpgradeStarted(); });
    _buildingConfig.Position = _position;
    _buildingConfig.StartGeneration();
    // The events report only later changes, so the present state is shown by a direct call. It has
    // to run before the upgrade check below, because it hides the countdown and picks its own
    // clip.
    OnLevelChanged();
    // A house restored in the middle of its upgrade shows the building loop and its countdown.
    if (_buildingConfig.IsUpgradeInProgress())
    {
        _timerShown = true;
        Play(Figure::Site, Clip::BuildingProcess);
    }
}

void BuildingView::Destroy()
{
    _subscriptions.Clear();
    _buildingConfig.Stop();
}

bool BuildingView::Contains(const Platform::Vector3& world) const
{
    // _position is the centre and the edges count as inside: with size 2 at x = 5, x from 4 to 6
    // is a hit.
    const float half = _size * 0.5f;
    return world.x >= _position.x - half && world.x <= _position.x + half && world.y >= _position.y - half &&
           world.y <= _position.y + half;
}

void BuildingView::OnPointerDown(Platform::Vector2 screen)
{
    // Both pointers are null until Start has run.
    if (_camera == nullptr || _selection == nullptr || !Contains(_camera->ScreenToWorld(screen)))
    {
        return;
    }
    // shared_from_this needs a shared_ptr that already owns the view; on a view created any other
    // way it throws.
    _selection->Select(shared_from_this());
}

// Replaces the whole clip state, including any queued clip and the elapsed time. Without a rig the
// fields are all there is to set, and Update does the rest.
void BuildingView::Play(Figure figure, Clip clip, Clip queued)
{
    _figure = figure;
    _clip = clip;
    _queued = queued;
    _clipMs = 0;
    if (!_figureAnimation)
    {
        return;
    }
    auto& state = _figureAnimation->State();
    if (clip == Clip::None)
    {
        state.ClearTracks();
        _figureAnimation->SetEnabled(false);
        // Back to the rest look: a vanished house must not stay invisible.
        _figureAnimation->Pose().SetToSetupPose();
        _figureAnimation->Pose().UpdateWorldTransform();
        return;
    }
    _figureAnimation->SetEnabled(true);
    // One track: the clip replaces whatever played, and its callbacks with it.
    auto entry = state.SetAnimation(0, RigClipName(clip), clip == Clip::BuildingProcess);
    // The building loop gets no completion handler: it runs until another Play replaces it.
    if (clip != Clip::BuildingProcess)
    {
        entry.SetComplete([this] { OnCurrentClipEnded(); });
    }
    if (queued != Clip::None)
    {
        auto next = state.AddAnimation(0, RigClipName(queued), queued == Clip::BuildingProcess);
        if (queued != Clip::BuildingProcess)
        {
            next.SetComplete([this] { OnCurrentClipEnded(); });
        }
    }
}

void BuildingView::OnCurrentClipEnded()
{
    // Kept because both branches below overwrite _clip, and the last test needs the clip that just
    // ended.
    const Clip ended = _clip;
    if (_queued != Clip::None)
    {
        // With a figure the queued clip follows on its own track; only the bookkeeping moves on.
        if (_figureAnimation)
        {
            _clip = std::exchange(_queued, Clip::None);
            _clipMs = 0;
        }
        else
        {
            // Play takes the queued clip by value and resets _queued to None through its default
            // argument, so the clip is not started twice.
            Play(_figure, _queued);
        }
    }
    else
    {
        _clip = Clip::None;
        if (_figureAnimation)
        {
            // The figure holds the clip's last frame and costs nothing until the next clip.
            _figureAnimation->SetEnabled(false);
        }
    }
    // This comes last because OnClipCompleted calls Play; done earlier, the new clip would be
    // wiped by the reset to None above. The flag limits the step to clips started by
    // OnUpgradeStarted.
    if (IsVanishing(ended) && _clipHandlerAttached)
    {
        OnClipCompleted();
    }
}

void BuildingView::OnLevelChanged()
{
    // 1. The ruins, without a countdown.
    _figure = Figure::Ruins;
    _timerShown = false;
    _timer.Clear();
    const int32_t level = _buildingConfig.CurrentLevel();
    // 2. No state: the ruins stay.
    if (level < 0)
    {
        Play(Figure::Ruins, Clip::None);
        return;
    }
    // 3.-5.
    _clipHandlerAttached = false;
    // The flag is cleared first, so a vanishing clip cut short by a level change no longer brings
    // up the site. Grades other than 0 to 2 show the third house.
    switch (BuildingConfig::GetGradeFromLevel(level))
    {
    case 0: Play(Figure::Site, Clip::BuildingStart); break;
    case 1: Play(Figure::Grade1, Clip::Level1Appear); break;
    case 2: Play(Figure::Grade2, Clip::Level2Appear); break;
    default: Play(Figure::Grade3, Clip::Level3Appear); break;
    }
    // 6.
    if (level >= 1)
    {
        // Nothing in the view sets this back, so the resident also stays during later upgrades.
        _residentShown = true;
    }
}

void BuildingView::OnUpgradeStarted()
{
    _timerShown = true;
    switch (_buildingConfig.Grade())
    {
    // The site is already standing, so nothing has to vanish: the loop starts at once and the
    // handler flag is not needed.
    case 0: Play(Figure::Site, Clip::BuildingProcess); return;
    case 1: Play(Figure::Grade1, Clip::Level1Disappear); break;
    case 2: Play(Figure::Grade2, Clip::Level21Disappear); break;
    case -1: Play(Figure::Ruins, Clip::Level0Disappear); break;
    // Other grades have no vanishing clip, so figure and clip stay as they are.
    default: return;
    }
    // Only the vanishing clips get here. Their end then calls OnClipCompleted, which swaps the old
    // house for the site.
    _clipHandlerAttached = true;
}

void BuildingView::OnClipCompleted()
{
    _clipHandlerAttached = false;
    // At grade 0 with no upgrade running, the site is the resting state, so no loop is queued
    // behind its start clip.
    if (_buildingConfig.Grade() == 0 && !_buildingConfig.IsUpgradeInProgress())
    {
        Play(Figure::Site, Clip::BuildingStart);
        return;
    }
    // The start clip plays once, then the loop follows from the queue and lasts until the next
    // level change or upgrade start.
    Play(Figure::Site, Clip::BuildingStart, Clip::BuildingProcess);
}

void BuildingView::Update(float dtMs)
{
    if (_figureAnimation)
    {
        // The clip's end arrives through the handlers set in Play, so _clipMs is not advanced
        // here. A negative frame time counts as 0.
        _figureAnimation->Update(std::max(0.0f, dtMs));
    }
    else if (_clip != Clip::None)
    {
        _clipMs += std::max(0.0f, dtMs);
        const float duration = DurationOf(_clip);
        if (_clip == Clip::BuildingProcess)
        {
            // Keeps the remainder so the loop runs evenly: 1190 ms plus a 30 ms frame gives 1220,
            // which becomes 20.
            _clipMs = std::fmod(_clipMs, duration);
        }
        else if (_clipMs >= duration)
        {
            // Time beyond the clip's end is dropped, as the next clip starts at 0.
            OnCurrentClipEnded();
        }
    }
    if (_timerShown && _buildingConfig.IsUpgradeInProgress())
    {
        // Once the upgrade is over the label keeps its last text until OnLevelChanged clears it.
        _timer.SetSpan(_buildingConfig.RemainUpgradeTime());
    }
}

const std::string& BuildingView::Sprite() const
{
    switch (_figure)
    {
    case Figure::Ruins: return _pictures.Ruins;
    case Figure::Site: return _pictures.Site;
    case Figure::Grade1: return _pictures.Grades[0];
    case Figure::Grade2: return _pictures.Grades[1];
    case Figure::Grade3: return _pictures.Grades[2];
    }
    return _pictures.Ruins;
}

void BuildingView::DrawTweened(Platform::IRenderer& renderer, Platform::Vector2 centre, float side) const
{
    float alpha = 1;
    float lift = 0;
    // Progress from 0 to 1 through the clip; with no clip it is 1.
    const float t = DurationOf(_clip) > 0 ? std::clamp(_clipMs / DurationOf(_clip), 0.0f, 1.0f) : 1.0f;
    switch (_clip)
    {
    case Clip::Level1Appear:
    case Clip::Level2Appear:
    // Grows from 60% to full size, fast at first: at t = 0.5 the factor is 0.6 + 0.4 * 0.75 = 0.9.
    case Clip::Level3Appear: side *= 0.6f + 0.4f * (1 - (1 - t) * (1 - t)); break;
    case Clip::Level0Disappear:
    case Clip::Level1Disappear:
    case Clip::Level21Disappear:
        alpha = 1 - t;
        // Shrinks to 80% while fading out, so the picture is fully transparent when the site
        // replaces it.
        side *= 1 - 0.2f * t;
        break;
    case Clip::BuildingStart: side *= 0.9f + 0.1f * t; break;
    // One full sine wave per loop, up to 3% of the side each way. It is 0 at both ends, so the
    // wrap in Update shows no jump.
    case Clip::BuildingProcess: lift = std::sin(t * 6.2831853f) * side * 0.03f; break;
    case Clip::None: break;
    }
    const std::string& sprite = Sprite();
    if (!sprite.empty())
    {
        Platform::SpriteStyle style;
        style.Alpha = alpha;
        // The offset uses the scaled side, so the picture grows and shrinks around its centre.
        renderer.DrawSprite(sprite, {centre.x - side * 0.5f, centre.y - side * 0.5f - lift, side, side}, style);
    }
}

void BuildingView::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera) const
{
    const float ppu = camera.PixelsPerUnit();
    const Platform::Vector2 centre = camera.WorldToScreen(_position);
    if (_figureAnimation)
    {
        const std::string& sprite = Sprite();
        if (!sprite.empty())
        {
            Platform::Animation::SkeletonDrawer::Draw(renderer, _figureAnimation->Pose(), centre, _size * ppu, sprite);
        }
    }
    else
    {
        DrawTweened(renderer, centre, _size * ppu);
    }
    const float full = _size * ppu;
    if (_residentShown && !_pictures.Resident.empty())
    {
        // With full = 100, r is 38 and the resident spans centre.x + 19.6 to centre.x + 57.6,
        // reaching 7.6 past the picture's right edge.
        const float r = full * 0.38f;
        renderer.DrawSprite(_pictures.Resident, {centre.x + full * 0.5f - r * 0.8f, centre.y + full * 0.5f - r, r, r});
    }
    if (_timerShown && !_timer.Empty())
    {
        // The label stops shrinking at 12 pixels, which is reached when the house is 50 pixels
        // wide; its width is then 43.2.
        const float h = std::max(12.0f, full * 0.24f);
        const float w = h * 3.6f;
        const Platform::RectF box{centre.x - w * 0.5f, centre.y - full * 0.5f - h * 0.3f, w, h};
        renderer.FillRect(box, TimerBack, h * 0.5f);
        Platform::TextStyle text;
        text.Size = h * 0.72f;
        text.Colour = TimerInk;
        text.Align = Platform::TextAlign::Center;
        text.VAlign = Platform::VerticalAlign::Middle;
        text.Bold = true;
        renderer.DrawText(_timer.View(), box, text);
    }
}

std::string_view BuildingView::FigureName(Figure figure)
{
    switch (figure)
    {
    case Figure::Ruins: return "ruins";
    case Figure::Site: return "site";
    case Figure::Grade1: return "grade1";
    case Figure::Grade2: return "grade2";
    case Figure::Grade3: return "grade3";
    }
    return "ruins";
}

// HasEveryClip looks these names up in the rig, so they must match its clip names exactly; one
// mismatch makes the view fall back to the timed clips.
std::string_view BuildingView::RigClipName(Clip clip)
{
    switch (clip)
    {
    case Clip::None: return "";
    case Clip::BuildingStart: return "BuildingStart";
    case Clip::BuildingProcess: return "BuildingProcess";
    case Clip::Level0Disappear: return "Level0Disappear";
    case Clip::Level1Appear: return "Level1Appear";
    case Clip::Level2Appear: return "Level2Appear";
    case Clip::Level3Appear: return "Level3Appear";
    case Clip::Level1Disappear: return "Level1Disappear";
    case Clip::Level21Disappear: return "Level21Disappear";
    }
    return "";
}

// These names begin with a lower-case letter, unlike the rig's, and must not be used for rig
// lookups.
std::string_view BuildingView::ClipName(Clip clip)
{
    switch (clip)
    {
    case Clip::None: return "";
    case Clip::BuildingStart: return "buildingStart";
    case Clip::BuildingProcess: return "buildingProcess";
    case Clip::Level0Disappear: return "level0Disappear";
    case Clip::Level1Appear: return "level1Appear";
    case Clip::Level2Appear: return "level2Appear";
    case Clip::Level3Appear: return "level3Appear";
    case Clip::Level1Disappear: return "level1Disappear";
    case Clip::Level21Disappear: return "level21Disappear";
    }
    return "";
}

} // namespace Hearthly::Merge
