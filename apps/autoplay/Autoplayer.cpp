#include "Autoplayer.h"

#include "GameApp.h"
#include "HeadlessLoading.h"
#include "SdlShell.h"
#include "StoryServices.h"
#include "TaskModel/BaseTaskModel.h"
#include "Config/DoItWithTaskConfig.h"
#include "Config/Workshop.h"
#include "Storehouse/IStorehouse.h"
#include "UI/UiController.h"
#include "UI/Widgets/UiCanvas.h"
#include "UI/Widgets/Widget.h"
#include "Core/ItemId.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/Chest.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ICellLocker.h"
#include "GameModel/ICharacter.h"
#include "GameModel/ICollectableResource.h"
#include "GameModel/IDraggable.h"
#include "GameModel/IMagicFlowerAttribute.h"
#include "GameModel/IDestroyable.h"
#include "GameModel/IMergable.h"
#include "GameModel/IStorehouseItem.h"
#include "GameModel/IWorkshop.h"
#include "Platform/Files.h"
#include "Platform/ILog.h"
#include "Platform/InputEvents.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>
#include <utility>

namespace Hearthly::Merge::App
{

namespace
{
constexpr int PhaseDown = 0;
constexpr int PhaseMove = 1;
constexpr int PhaseUp = 2;
// Frames a move is given to play out (flights, panels) before the next decision.
constexpr int SettleFrames = 20;
// Idle: the virtual clock moves by whole seconds, this many between two looks at the game.
constexpr int IdleSeconds = 5;
// With no task open for this long the story is over.
constexpr double StoryOverSeconds = 30.0;
constexpr double SampleSeconds = 60.0;
constexpr int64_t DrawEvery = 120;

std::string Key(const Cell& cell, const char* what)
{
    return std::string(what) + "@" + std::to_string(cell.Column()) + "," + std::to_string(cell.Row());
}

bool Bool(const nlohmann::ordered_json& j, const char* key)
{
    return j.is_object() && j.contains(key) && j[key].is_boolean() && j[key].get<bool>();
}

std::string Text(const nlohmann::ordered_json& j, const char* key)
{
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}
} // namespace

Autoplayer::Autoplayer(GameApp& app, SdlShell& shell, Platform::ManualClock& clock, Platform::Scheduler& loop,
                       Platform::ILog& log, Settings settings)
    : _app(app), _shell(shell), _clock(clock), _loop(loop), _log(log), _settings(std::move(settings)),
      _startMs(clock.NowMs())
{
}

double Autoplayer::PlaySeconds() const
{
    return static_cast<double>(_clock.NowMs() - _startMs) / 1000.0;
}

void Autoplayer::Step(int64_t dtMs, bool draw)
{
    std::vector<Platform::InputEvent> events;
    _shell.Input().Poll(events);
    _loop.AdvanceBy(dtMs);
    _app.Update(static_cast<float>(dtMs));
    if (draw)
    {
        auto& renderer = _shell.Renderer();
        renderer.BeginFrame();
        _app.Draw();
        renderer.EndFrame();
    }
}

void Autoplayer::Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // 17, 17, 16, ... ms: 60 frames a second on the virtual clock.
        const auto before = static_cast<int64_t>(std::llround(static_cast<double>(_frame) * FrameMs));
        ++_frame;
        const auto after = static_cast<int64_t>(std::llround(static_cast<double>(_frame) * FrameMs));
        // The picture is drawn now and then only: nobody watches, and drawing is most of a frame.
        Step(after - before, _frame % DrawEvery == 0);
    }
}

void Autoplayer::Pointer(int phase, Platform::Vector2 position)
{
    Platform::PointerEvent event;
    event.Device = Platform::PointerDevice::Mouse;
    event.PointerId = -1;
    event.Button = Platform::PointerButton::Left;
    event.Position = position;
    event.Delta = position - _pointer;
    event.Phase = phase == PhaseDown ? Platform::PointerPhase::Down
                  : phase == PhaseMove ? Platform::PointerPhase::Move
                                       : Platform::PointerPhase::Up;
    _pressed = phase == PhaseDown || (phase == PhaseMove && _pressed);
    event.Pressed = _pressed;
    _pointer = position;
    _app.HandleInput(event);
    Frames(1);
}

void Autoplayer::Trace(const std::string& line)
{
    if (_settings.Trace)
    {
        _log.Info("Autoplay " + std::to_string(PlaySeconds()) + " s: " + line);
    }
}

bool Autoplayer::OnScreen(Platform::Vector2 point) const
{
    // Below the counters, above the houses, the task strip and the sliding panels.
    const auto& renderer = _shell.Renderer();
    const float width = static_cast<float>(renderer.OutputWidth());
    const float height = static_cast<float>(renderer.OutputHeight());
    return point.x >= width * 0.04f && point.x <= width * 0.96f && point.y >= height * SafeTop &&
           point.y <= height * SafeBottom;
}

bool Autoplayer::Bring(const Cell& a, const Cell* b)
{
    const auto& renderer = _shell.Renderer();
    const float width = static_cast<float>(renderer.OutputWidth());
    const float height = static_cast<float>(renderer.OutputHeight());
    const Platform::Vector2 centre{width * 0.5f, height * (SafeTop + SafeBottom) * 0.5f};
    for (int attempt = 0; attempt < 6; ++attempt)
    {
        const auto pa = _app.CellToScreen(a.Column(), a.Row());
        const auto pb = b != nullptr ? _app.CellToScreen(b->Column(), b->Row()) : pa;
        if (OnScreen(pa) && OnScreen(pb))
        {
            return true;
        }
        // As a player does: put a finger on the board where nothing can be picked up and slide it.
        const Platform::Vector2 middle{(pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f};
        // The finger starts on the side it slides away from, to have the room to slide.
        const float side = middle.y > centre.y ? 1.0f : -1.0f;
        const Cell* anchor = nullptr;
        float best = 0;
        for (const auto& cell : _app.Board().Cells())
        {
            const auto& item = cell->CellItem();
            const auto point = _app.CellToScreen(cell->Column(), cell->Row());
            // A finger on a locked or fogged cell picks nothing up either.
            const bool still = item == nullptr || cell->IsLocked() || !CellHelper::IsOpen(*cell) ||
                               (!item->HasAttribute<IDraggable>() && !item->HasAttribute<ICharacter>());
            if (!cell->IsBusy() && still && OnScreen(point) && (anchor == nullptr || point.y * side > best))
            {
                anchor = cell.get();
                best = point.y * side;
            }
        }
        Platform::Vector2 start{};
        if (anchor != nullptr)
        {
            start = _app.CellToScreen(anchor->Column(), anchor->Row());
        }
        else if (const auto beside = OffBoardPoint(side))
        {
            // A full board: the finger goes on the ground beside it.
            start = *beside;
        }
        else
        {
            // The board fills the view: one turn of the wheel (a pinch) takes the view back a
            // little, until the ground beside the board shows.
            Trace("nowhere to slide the board from: zoom out");
            Platform::ScrollEvent scroll;
            scroll.Position = centre;
            scroll.Delta = {0.0f, -1.0f};
            const auto before = _app.CellToScreen(a.Column(), a.Row());
            _app.HandleInput(scroll);
            Frames(2);
            const auto after = _app.CellToScreen(a.Column(), a.Row());
            if (std::abs(after.x - before.x) < 0.5f && std::abs(after.y - before.y) < 0.5f)
            {
                return false;
            }
            continue;
        }
        // The finger stays on the screen; what is left over is the next slide's.
        // Only along the axis that needs it: a slide that would take the view out of its bounds
        // moves nothing at all.
        const bool xFits = OnScreen({pa.x, centre.y}) && OnScreen({pb.x, centre.y});
        const bool yFits = OnScreen({centre.x, pa.y}) && OnScreen({centre.x, pb.y});
        const Platform::Vector2 end{xFits ? start.x : std::clamp(start.x + centre.x - middle.x, 4.0f, width - 4.0f),
                                    yFits ? start.y : std::clamp(start.y + centre.y - middle.y, 4.0f, height - 4.0f)};
        Trace("slide from " + std::to_string(start.x) + "," + std::to_string(start.y) + " by " + std::to_string(end.x - start.x) + "," + std::to_string(end.y - start.y));
        Swipe(start, end, std::max(1, static_cast<int>(std::hypot(end.x - start.x, end.y - start.y) / 8.0f)));
        Frames(2);
        const auto moved = _app.CellToScreen(a.Column(), a.Row());
        if (std::abs(moved.x - pa.x) < 1.0f && std::abs(moved.y - pa.y) < 1.0f)
        {
            Trace("the board does not slide further");
            return false;
        }
    }
    return false;
}

std::optional<Platform::Vector2> Autoplayer::OffBoardPoint(float side) const
{
    const auto origin = _app.CellToScreen(0, 0);
    const float pitchX = std::abs(_app.CellToScreen(1, 0).x - origin.x);
    const float pitchY = std::abs(_app.CellToScreen(0, 1).y - origin.y);
    if (pitchX < 1.0f || pitchY < 1.0f)
    {
        return std::nullopt;
    }
    const auto& renderer = _shell.Renderer();
    const float width = static_cast<float>(renderer.OutputWidth());
    const float height = static_cast<float>(renderer.OutputHeight());
    std::optional<Platform::Vector2> found;
    constexpr int Steps = 16;
    for (int i = 0; i <= Steps; ++i)
    {
        for (int j = 0; j <= Steps; ++j)
        {
            const Platform::Vector2 point{width * (0.05f + 0.9f * static_cast<float>(i) / Steps),
                                          height * (SafeTop + 0.01f + (SafeBottom - SafeTop - 0.02f) * static_cast<float>(j) / Steps)};
            // A cell's square, widened a little, so the finger stays clear of the board's edge.
            const bool onBoard = std::any_of(_app.Board().Cells().begin(), _app.Board().Cells().end(), [&](const auto& cell) {
                const auto centre = _app.CellToScreen(cell->Column(), cell->Row());
                return std::abs(point.x - centre.x) < pitchX * 0.6f && std::abs(point.y - centre.y) < pitchY * 0.6f;
            });
            if (!onBoard && (!found || point.y * side > found->y * side))
            {
                found = point;
            }
        }
    }
    return found;
}

void Autoplayer::Swipe(Platform::Vector2 from, Platform::Vector2 to, int steps)
{
    // Down, a move per step along the straight line, up: a finger's drag.
    Pointer(PhaseDown, from);
    for (int i = 1; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Pointer(PhaseMove, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    Pointer(PhaseUp, to);
}

bool Autoplayer::TapCell(const Cell& cell)
{
    if (!Bring(cell))
    {
        return false;
    }
    Trace(Key(cell, "tap"));
    const auto point = _app.CellToScreen(cell.Column(), cell.Row());
    Pointer(PhaseDown, point);
    Pointer(PhaseUp, point);
    return true;
}

void Autoplayer::UseCell(const Cell& cell)
{
    // The first tap selects and opens the item's panel, whose button uses it; without the
    // button, a second tap on the selected item uses it.
    if (!TapCell(cell))
    {
        return;
    }
    Frames(8);
    // A workshop's second tap is its own; a fallen star's panel offers only its removal for coins,
    // while a second tap opens it for free.
    const auto& item = cell.CellItem();
    const bool tapOnly = item != nullptr && (item->HasAttribute<IWorkshop>() || item->Id() == ItemId::FlyingStar);
    if (tapOnly || !Press("panel.action"))
    {
        Frames(8);
        TapCell(cell);
    }
}

bool Autoplayer::DragCell(const Cell& from, const Cell& to)
{
    if (!Bring(from, &to))
    {
        return false;
    }
    Trace(Key(from, "drag") + Key(to, " to"));
    const auto a = _app.CellToScreen(from.Column(), from.Row());
    const auto b = _app.CellToScreen(to.Column(), to.Row());
    Swipe(a, b, 6);
    return true;
}

bool Autoplayer::Press(const std::string& name)
{
    std::string whyNot;
    if (!_app.PressButton(name, whyNot))
    {
        Trace("cannot press " + name + ": " + whyNot);
        return false;
    }
    Trace("press " + name);
    Frames(1);
    return true;
}

bool Autoplayer::Ready(const std::string& key, double cooldownSeconds)
{
    const double now = PlaySeconds();
    auto it = _nextTry.find(key);
    if (it != _nextTry.end() && it->second > now)
    {
        return false;
    }
    _nextTry[key] = now + cooldownSeconds;
    return true;
}

bool Autoplayer::Usable(const ICellItem& item) const
{
    const auto& tutorial = _app.Story().TutorialState();
    return item.IsVisible() && (!tutorial.IsActive() || tutorial.IsElementActiveInTutorialStep(item));
}

int Autoplayer::Run()
{
    if (!HeadlessLoading::Run(_app, _clock, [this] { Frames(1); }))
    {
        std::cerr << "hearthly: the game did not finish loading\n";
        return 1;
    }
    _app.PressPlay();
    // A task opened and done between two looks (a level already reached) never shows as open:
    // the story tells of every task it finishes.
    _subscriptions += _app.Story().Tasks().Done().Subscribe([this](BaseTaskModel* model) {
        if (model != nullptr)
        {
            _finished.push_back(model->Name());
        }
    });
    Frames(60);
    _startMs = _clock.NowMs();

    const auto realStart = std::chrono::steady_clock::now();
    const int64_t minutes = _settings.Minutes > 0 ? _settings.Minutes : MaxPlayMinutes;
    const double limit = static_cast<double>(minutes) * 60.0;
    std::string stop = "time";
    bool finished = false;
    double noTasksSince = -1;
    while (PlaySeconds() < limit)
    {
        const auto dump = _app.Dump();
        Observe(dump);
        if (StoryOver(dump))
        {
            noTasksSince = noTasksSince < 0 ? PlaySeconds() : noTasksSince;
            if (PlaySeconds() - noTasksSince >= StoryOverSeconds)
            {
                finished = true;
                stop = "story over";
                break;
            }
        }
        else
        {
            noTasksSince = -1;
        }
        if (PlaySeconds() - _report.LastProgress() > DeadEndSeconds)
        {
            _report.DeadEnd(PlaySeconds(), dump["grid"], dump.contains("tasks") ? dump["tasks"] : nlohmann::ordered_json());
            _log.Info("Autoplay: a dead end at " + std::to_string(PlaySeconds()) + " s");
            stop = "dead end";
            break;
        }
        if (Act(dump))
        {
            Frames(SettleFrames);
            continue;
        }
        // Nothing to do: wait like a patient player, for energy, a basket, the pot or an upgrade.
        for (int i = 0; i < IdleSeconds; ++i)
        {
            Step(1000, false);
        }
        Frames(2);
    }
    const auto final = _app.Dump();
    Observe(final);
    if (final.contains("tasks"))
    {
        _report.AtEnd(final["tasks"]);
    }
    if (_settings.Trace)
    {
        std::string ignored;
        Platform::Files::CreateDirectories(_settings.ReportFolder, &ignored);
        Platform::Files::WriteAtomic(_settings.ReportFolder + "/final-dump.json", Platform::Json::Dump(final, 1), &ignored);
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    const double play = PlaySeconds();
    if (std::string error = _report.Write(_settings.ReportFolder, play, real, finished, stop); !error.empty())
    {
        std::cerr << "hearthly: " << error << "\n";
        return 1;
    }
    std::cout << "Autoplay: " << play / 3600.0 << " h of play in " << real << " s (" << stop << "), "
              << _report.TasksDone() << " tasks done, " << _report.DeadEnds() << " dead ends; report in "
              << _settings.ReportFolder << "\n";
    return 0;
}

void Autoplayer::Observe(const nlohmann::ordered_json& dump)
{
    const double now = PlaySeconds();
    if (now >= _nextSample)
    {
        auto& player = _app.Player();
        _report.AddSample({now, player.PlayerLevel(), player.Coins(), player.Gems(), player.Energy()});
        _nextSample = now + SampleSeconds;
    }
    if (_level >= 0 && _app.Player().PlayerLevel() > _level)
    {
        _report.Progress(now);
    }
    _level = _app.Player().PlayerLevel();

    std::set<std::string> open;
    if (dump.contains("tasks") && dump["tasks"].is_array())
    {
        for (const auto& task : dump["tasks"])
        {
            const std::string name = Text(task, "name");
            if (Bool(task, "done"))
            {
                continue;
            }
            open.insert(name);
            _openTasks.emplace(name, true);
            // Requirements met count as progress too: the story is moving.
            int32_t current = 0;
            for (const auto& requirement : task.value("progress", nlohmann::ordered_json::array()))
            {
                current += std::min(requirement.value("current", 0), requirement.value("required", 0));
            }
            auto& best = _taskProgress[name];
            if (current > best)
            {
                best = current;
                _report.Progress(now);
            }
        }
    }
    auto reportDone = [&](const std::string& name) {
        if (_reported.insert(name).second)
        {
            _report.TaskDone(name, now);
        }
    };
    for (auto it = _openTasks.begin(); it != _openTasks.end();)
    {
        if (open.count(it->first) == 0)
        {
            reportDone(it->first);
            it = _openTasks.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (const auto& name : _finished)
    {
        if (open.count(name) == 0)
        {
            _openTasks.erase(name);
            reportDone(name);
        }
    }
    _finished.clear();

    const auto& tutorial = dump.contains("tutorial") ? dump["tutorial"] : nlohmann::ordered_json();
    const std::string step = Text(tutorial, "step");
    if (step != _tutorialStep && !_tutorialStep.empty())
    {
        _report.TutorialStepDone(_tutorialStep);
    }
    _tutorialStep = step;

    if (dump.contains("houses") && dump["houses"].is_array())
    {
        for (const auto& house : dump["houses"])
        {
            const std::string name = Text(house, "house");
            const int32_t level = house.value("level", -1);
            auto found = _houseLevels.find(name);
            if (found != _houseLevels.end() && level > found->second)
            {
                _report.HouseUpgraded(name, level, now);
            }
            _houseLevels[name] = level;
        }
    }
}

bool Autoplayer::StoryOver(const nlohmann::ordered_json& dump) const
{
    const bool noDialog = !dump.contains("dialog") || dump["dialog"].is_null();
    return noDialog && _report.TasksDone() > 0 && _openTasks.empty();
}

bool Autoplayer::Act(const nlohmann::ordered_json& dump)
{
    return FollowTutorial(dump) || CloseWhatIsOpen(dump) || CatchSeeds(dump) || WorkTasks(dump) || SellForTasks(dump) || MergeItems(dump) || UseBoard(dump) || Farm(dump) ||
           MakeRoom(dump);
}

bool Autoplayer::CatchSeeds(const nlohmann::ordered_json& dump)
{
    // Seeds blow across the farm now and then; a touch catches one, and three grow a plant.
    if (!dump.contains("seeds") || !dump["seeds"].is_array() || _app.Board().FreeCellsCount() == 0)
    {
        return false;
    }
    for (const auto& seed : dump["seeds"])
    {
        if (Bool(seed, "Caught") || !seed.contains("X") || !seed.contains("Y") || !seed["X"].is_number() ||
            !seed["Y"].is_number())
        {
            continue;
        }
        const Platform::Vector2 point{seed["X"].get<float>(), seed["Y"].get<float>()};
        if (!OnScreen(point) || !Ready("seed", 0.5))
        {
            continue;
        }
        Trace("catch a seed at " + std::to_string(point.x) + "," + std::to_string(point.y));
        Pointer(PhaseDown, point);
        Pointer(PhaseUp, point);
        return true;
    }
    return false;
}

bool Autoplayer::FollowTutorial(const nlohmann::ordered_json& dump)
{
    // The storage lesson: the hand carries an item onto the storage button, then arrows point at
    // the buttons to press, one after the other.
    const auto& tutorial = dump.contains("tutorial") ? dump["tutorial"] : nlohmann::ordered_json();
    if (!tutorial.is_object())
    {
        return false;
    }
    const std::string arrow = Text(tutorial, "ui_arrow");
    if (!arrow.empty() && Ready("arrow:" + arrow, 1))
    {
        return Press(arrow);
    }
    const auto& hand = tutorial.contains("hand") ? tutorial["hand"] : nlohmann::ordered_json();
    if (!Bool(hand, "visible") || Text(hand, "action") != "to_storage" || !hand.contains("from") ||
        !hand["from"].contains("cell") || !Ready("hand:to_storage", 3))
    {
        return false;
    }
    const auto& at = hand["from"]["cell"];
    Cell* cell = at.is_array() && at.size() == 2 ? _app.Board().GetCell(Platform::CellPosition{at[0].get<int>(), at[1].get<int>(), 0}) : nullptr;
    if (cell == nullptr || !Bring(*cell))
    {
        return false;
    }
    // The storage button's place is read after the slide: it stays where it is on the screen.
    const auto target = _app.Dump()["tutorial"]["hand"];
    if (!target.contains("onto_screen") || !target["onto_screen"].is_array() || target["onto_screen"].size() != 2)
    {
        return false;
    }
    const Platform::Vector2 onto{target["onto_screen"][0].get<float>(), target["onto_screen"][1].get<float>()};
    Trace(Key(*cell, "carry") + " to the storage");
    const auto from = _app.CellToScreen(cell->Column(), cell->Row());
    Swipe(from, onto, 12);
    return true;
}

bool Autoplayer::CloseWhatIsOpen(const nlohmann::ordered_json& dump)
{
    if (dump.contains("dialog") && !dump["dialog"].is_null())
    {
        return Press("dialog.next") || Press("dialog.skip");
    }
    const auto& ui = dump["ui"];
    if (!ui.is_object())
    {
        return false;
    }
    // The storage's first-time introduction stands in front of the board without counting as a window.
    if (Bool(ui, "storageIntro"))
    {
        return Press("storageintro.ok");
    }
    const std::string window = Text(ui, "window");
    if (!window.empty())
    {
        if (window == "levelup")
        {
            return Press("levelup.button");
        }
        if (window == "window.storageintro")
        {
            return Press("storageintro.ok");
        }
        // Any other window: its close button (the recipes, the storage, the tasks, the bank).
        for (const char* name : {"recipes.close", "storage.close", "taskswindow.close", "bank.close", "bonuses.take",
                                 "bonuses.close", "retention.take", "ad.close", "store.cancel"})
        {
            if (Press(name))
            {
                return true;
            }
        }
    }
    const std::string panel = Text(ui, "panel");
    if (panel == "panel.rewards")
    {
        return Press("rewards.take");
    }
    if (panel == "panel.taskready")
    {
        return Press("taskready.execute");
    }
    if (panel == "panel.message" && Ready("message", 0.5))
    {
        return Press("message.button");
    }
    if (panel == "panel.house" && Ready("house.panel", 1))
    {
        return Press("house.collect");
    }
    if (panel == "panel.character" && Ready("character.panel", 1))
    {
        return Press("character.take") || Press("character.ok");
    }
    return false;
}

bool Autoplayer::WorkTasks(const nlohmann::ordered_json& dump)
{
    if (!dump.contains("tasks") || !dump["tasks"].is_array())
    {
        return false;
    }
    int card = 0;
    bool viaWindow = false;
    for (const auto& task : dump["tasks"])
    {
        const std::string index = std::to_string(card++);
        const std::string name = Text(task, "name");
        if (Bool(task, "executed") && !Bool(task, "rewardsTaken") && Ready("take:" + name, 3))
        {
            if (Press("tasks.card." + index + ".take") || Press("rewards.take"))
            {
                return true;
            }
            viaWindow = true;
        }
        if (Bool(task, "canBeExecuted") && !Bool(task, "executed") && !Bool(task, "executing") &&
            Ready("complete:" + name, 3))
        {
            if (Press("tasks.card." + index + ".complete") || Press("taskready.execute"))
            {
                return true;
            }
            viaWindow = true;
        }
    }
    // A task without a card of its own on the strip (reaching a level) is done from the tasks window.
    if (viaWindow && Ready("taskswindow", 10) && Press("hud.tasks"))
    {
        Frames(10);
        for (int item = 0; item < 12; ++item)
        {
            const std::string prefix = "taskswindow.item." + std::to_string(item);
            if (Press(prefix + ".execute") || Press(prefix + ".take"))
            {
                return true;
            }
        }
        Press("taskswindow.close");
        return true;
    }
    return false;
}

bool Autoplayer::SellForTasks(const nlohmann::ordered_json& dump)
{
    // A task to take items off the board counts a sale too: what it asks for and has a price is
    // sold, one at a time (chests, obstacles and locked cells are the board's own moves).
    if (!dump.contains("tasks") || !dump["tasks"].is_array())
    {
        return false;
    }
    const auto& prices = _app.Content().Prices;
    for (const auto& task : dump["tasks"])
    {
        if (Text(task, "kind") != "RemoveTaskConfig" || Bool(task, "done"))
        {
            continue;
        }
        for (const auto& requirement : task.value("progress", nlohmann::ordered_json::array()))
        {
            if (requirement.value("current", 0) >= requirement.value("required", 0))
            {
                continue;
            }
            const std::string kind = requirement.value("item", std::string());
            const int32_t level = requirement.value("level", 0);
            for (const auto& cell : _app.Board().Cells())
            {
                const auto& item = cell->CellItem();
                if (item == nullptr || cell->IsBusy() || cell->IsLocked() || !CellHelper::IsOpen(*cell) ||
                    !Usable(*item) || ItemIdToName(item->Id()) != kind || CellHelper::GetLevel(*item) != level ||
                    item->HasAttribute<Chest>() || item->HasAttribute<IDestroyable>() ||
                    !prices.GetPriceFor(item->Id(), level == 0 ? 1 : level).has_value() ||
                    !Ready(Key(*cell, "sell for task"), 10) || !TapCell(*cell))
                {
                    continue;
                }
                Frames(8);
                const auto info = _app.Dump()["ui"]["info"];
                if (info.is_object() && Text(info, "kind") == "Sellable")
                {
                    Trace(Key(*cell, "sell for the task"));
                    Press("panel.action");
                }
                return true;
            }
        }
    }
    return false;
}

bool Autoplayer::StarsForCell(const nlohmann::ordered_json& dump) const
{
    const auto& cells = _app.Board().Cells();
    // Locked cells still under the fog cannot be bought yet: they do not count.
    return Wanted(dump).count(ItemIdToName(ItemId::LockedCellMarker)) > 0 &&
           std::none_of(cells.begin(), cells.end(), [](const auto& cell) {
               return cell->CellItem() != nullptr && cell->CellItem()->template HasAttribute<ICellLocker>() &&
                      CellHelper::IsOpen(*cell);
           });
}

bool Autoplayer::MergeItems(const nlohmann::ordered_json& dump)
{
    // What the open tasks still want on the board, by item and level.
    std::map<std::pair<std::string, int32_t>, int32_t> wanted;
    if (dump.contains("tasks") && dump["tasks"].is_array())
    {
        for (const auto& task : dump["tasks"])
        {
            for (const auto& requirement : task.value("progress", nlohmann::ordered_json::array()))
            {
                auto& count = wanted[{requirement.value("item", std::string()), requirement.value("level", 0)}];
                count = std::max(count, requirement.value("required", 0));
            }
        }
    }
    Grid& grid = _app.Board();
    // Blazing stars merge into locked cells that cost coins: they are opened instead, unless a task
    // asks to buy a locked cell and none is left to buy.
    const bool starsForCell = StarsForCell(dump);
    std::vector<Cell*> candidates;
    for (const auto& cell : grid.Cells())
    {
        const auto& item = cell->CellItem();
        // The fog's cells take no hand: nothing there is picked up or merged into.
        const bool blazingStar = !starsForCell && item != nullptr && item->Id() == ItemId::FlyingStar &&
                                 CellHelper::GetLevel(*item) >= 3;
        if (item == nullptr || cell->IsBusy() || cell->IsLocked() || !CellHelper::IsOpen(*cell) || blazingStar ||
            !item->HasAttribute<IMergable>() ||
            !item->HasAttribute<IDraggable>() || item->HasAttribute<IMagicFlowerAttribute>() ||
            item->HasAttribute<ICellLocker>() || !Usable(*item))
        {
            continue;
        }
        candidates.push_back(cell.get());
    }
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        for (size_t j = 0; j < candidates.size(); ++j)
        {
            if (i == j)
            {
                continue;
            }
            Cell* a = candidates[i];
            Cell* b = candidates[j];
            if (!a->CellItem()->IsEqualTo(*b->CellItem()))
            {
                continue;
            }
            const auto group = grid.GetMergeCells(a, b);
            if (group.empty())
            {
                continue;
            }
            const auto mergable = b->CellItem()->GetAttribute<IMergable>();
            const std::pair<std::string, int32_t> kind{ItemIdToName(b->CellItem()->Id()), mergable->Level()};
            const int32_t onBoard = grid.GetCellItemsCount(b->CellItem()->Id(), mergable->Level());
            if (auto want = wanted.find(kind);
                want != wanted.end() && onBoard - static_cast<int32_t>(group.size()) < want->second)
            {
                continue;
            }
            if (!Ready(Key(*a, "merge") + Key(*b, ">"), 10))
            {
                continue;
            }
            if (DragCell(*a, *b))
            {
                return true;
            }
        }
    }
    return GatherItems(candidates, wanted);
}

bool Autoplayer::GatherItems(const std::vector<Cell*>& candidates,
                             const std::map<std::pair<std::string, int32_t>, int32_t>& wanted)
{
    // Three equal items apart merge nowhere: move one beside another, as a player tidies the board.
    Grid& grid = _app.Board();
    std::map<std::pair<ItemId, int32_t>, std::vector<Cell*>> kinds;
    for (Cell* cell : candidates)
    {
        const auto& item = cell->CellItem();
        kinds[{item->Id(), item->GetAttribute<IMergable>()->Level()}].push_back(cell);
    }
    auto sameKind = [&](const Cell* cell, const std::pair<ItemId, int32_t>& kind) {
        const auto& item = cell->CellItem();
        const auto mergable = item != nullptr ? item->GetAttribute<IMergable>() : nullptr;
        return mergable != nullptr && item->Id() == kind.first && mergable->Level() == kind.second;
    };
    for (const auto& [kind, cells] : kinds)
    {
        const auto want = wanted.find({ItemIdToName(kind.first), kind.second});
        const int32_t keep = want != wanted.end() ? want->second : 0;
        if (static_cast<int32_t>(cells.size()) - 3 < keep)
        {
            continue;
        }
        // A pair already side by side that did not merge: the kind merges no further (or waits).
        const bool paired = std::any_of(cells.begin(), cells.end(), [&](Cell* cell) {
            return grid.GetAllNeighbours(cell).size() >= 2;
        });
        const std::string key = "gather:" + ItemIdToName(kind.first) + std::to_string(kind.second);
        if (paired || !Ready(key, 30))
        {
            continue;
        }
        for (Cell* target : cells)
        {
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            {
                Cell* place = grid.GetCell(Platform::CellPosition{target->Column() + dx, target->Row() + dy, 0});
                if (place == nullptr || place->IsBusy() || place->IsLocked() || !CellHelper::IsOpen(*place) ||
                    sameKind(place, kind))
                {
                    continue;
                }
                const auto& there = place->CellItem();
                if (there != nullptr && (!there->HasAttribute<IDraggable>() || !Usable(*there)))
                {
                    continue;
                }
                // The nearest other one, so that both ends of the move fit on the screen.
                Cell* source = nullptr;
                auto distance = [&](const Cell* cell) {
                    return std::abs(cell->Column() - place->Column()) + std::abs(cell->Row() - place->Row());
                };
                for (Cell* cell : cells)
                {
                    if (cell != target && (source == nullptr || distance(cell) < distance(source)))
                    {
                        source = cell;
                    }
                }
                if (source != nullptr && DragCell(*source, *place))
                {
                    return true;
                }
            }
        }
    }
    return false;
}

void Autoplayer::AddIngredients(const std::string& dish, std::set<std::string>& kinds) const
{
    for (const auto& recipe : _app.Content().Recipies.Recipies())
    {
        if (ItemIdToName(recipe.Result) == dish)
        {
            for (const auto& component : recipe.Components)
            {
                kinds.insert(ItemIdToName(component.ItemId));
            }
        }
    }
}

void Autoplayer::AddUnmet(const nlohmann::ordered_json& task, std::set<std::string>& kinds) const
{
    for (const auto& requirement : task.value("progress", nlohmann::ordered_json::array()))
    {
        if (requirement.value("current", 0) < requirement.value("required", 0))
        {
            kinds.insert(requirement.value("item", std::string()));
            AddIngredients(requirement.value("item", std::string()), kinds);
        }
    }
}

void Autoplayer::AddSupplies(std::set<std::string>& kinds) const
{
    // What is wanted but has no workshop left to make it wants what merges into that workshop,
    // and so on up the chain: planks for a paint shop, poles for the sawmill that makes them.
    const auto& cells = _app.Board().Cells();
    auto standing = [&](ItemId id) {
        return std::any_of(cells.begin(), cells.end(), [&](const auto& cell) {
            const auto& item = cell->CellItem();
            const auto workshop = item != nullptr && item->Id() == id ? item->template GetAttribute<IWorkshop>() : nullptr;
            return workshop != nullptr && workshop->State() != WorkshpoStates::Broken;
        });
    };
    std::vector<std::string> open(kinds.begin(), kinds.end());
    while (!open.empty())
    {
        const std::string kind = open.back();
        open.pop_back();
        for (const auto& workshop : _app.Content().Game.Workshops)
        {
            if (ItemIdToName(workshop.ProducingResourceId) != kind || standing(workshop.Id))
            {
                continue;
            }
            if (kinds.insert(ItemIdToName(workshop.ResourceId)).second)
            {
                open.push_back(ItemIdToName(workshop.ResourceId));
            }
        }
    }
}

std::set<std::string> Autoplayer::Wanted(const nlohmann::ordered_json& dump) const
{
    std::set<std::string> wanted;
    if (dump.contains("tasks") && dump["tasks"].is_array())
    {
        for (const auto& task : dump["tasks"])
        {
            AddUnmet(task, wanted);
        }
    }
    AddSupplies(wanted);
    return wanted;
}

std::set<std::string> Autoplayer::Kept(const nlohmann::ordered_json& dump) const
{
    std::set<std::string> kept;
    if (!dump.contains("tasks") || !dump["tasks"].is_array())
    {
        return kept;
    }
    for (const auto& task : dump["tasks"])
    {
        if (Bool(task, "done"))
        {
            continue;
        }
        // A task to make something with a workshop counts only what that workshop makes from now
        // on (its card shows the workshop): what lies on the board is no use to it, but the
        // workshop and what merges into one are.
        const Config::DoItWithTaskConfig* produce = nullptr;
        for (const auto& graph : _app.Content().TaskGraphs)
        {
            const Config::TaskConfig* config = graph.Find(Text(task, "name"));
            if (config != nullptr && config->Kind() == Config::TaskConfigKind::DoItWithTaskConfig)
            {
                produce = static_cast<const Config::DoItWithTaskConfig*>(config);
                break;
            }
        }
        const Config::Workshop* workshop = produce != nullptr ? WorkshopConfig(produce->FromResource) : nullptr;
        if (workshop != nullptr && !produce->NeedToTakeResources)
        {
            kept.insert(ItemIdToName(workshop->Id));
            kept.insert(ItemIdToName(workshop->ResourceId));
            continue;
        }
        AddUnmet(task, kept);
    }
    AddSupplies(kept);
    return kept;
}

const Config::Workshop* Autoplayer::WorkshopConfig(ItemId id) const
{
    for (const auto& workshop : _app.Content().Game.Workshops)
    {
        if (workshop.Id == id)
        {
            return &workshop;
        }
    }
    return nullptr;
}

bool Autoplayer::UseBoard(const nlohmann::ordered_json& dump)
{
    Grid& grid = _app.Board();
    auto& player = _app.Player();
    const int32_t free = grid.FreeCellsCount();
    const std::set<std::string> wanted = Wanted(dump);
    const bool keepStars = StarsForCell(dump);
    // The order a careful player follows: what the tutorial shows, chests, obstacles, locked cells,
    // what lies around to collect, and last the producers.
    for (int pass = 0; pass < 5; ++pass)
    {
        for (const auto& cell : grid.Cells())
        {
            const auto& item = cell->CellItem();
            if (item == nullptr || cell->IsBusy() || !CellHelper::IsOpen(*cell) || !Usable(*item))
            {
                continue;
            }
            bool use = false;
            std::string key;
            double cooldown = 5;
            // Producers first: what they make is what the tasks ask for.
            switch ((pass + 4) % 5)
            {
            case 0:
                // A chest drops what fits and keeps the rest for later: any free cell is worth it,
                // and what it gives merges or sells to make room again.
                // Stars are kept to grow into a locked cell while a task wants one to buy.
                use = item->HasAttribute<Chest>() && free > 0 && !(keepStars && item->Id() == ItemId::FlyingStar);
                key = Key(*cell, "chest");
                break;
            case 1:
                if (auto obstacle = item->GetAttribute<IDestroyable>(); obstacle && !item->HasAttribute<Chest>())
                {
                    const int32_t reserve = wanted.count(ItemIdToName(item->Id())) > 0 ? 0 : RoomReserve;
                    use = obstacle->GetCurrentDestroyStepPrice() <= player.Energy() &&
                          obstacle->GetRequiredSpaceForCurrentDestroyStep() + reserve <= free;
                    key = Key(*cell, "obstacle");
                }
                break;
            case 2:
                use = item->HasAttribute<ICellLocker>() && cell->OpenLevel() <= player.PlayerLevel() &&
                      _app.CellUnlocking().GetUnlockPrice() <= player.Coins();
                key = Key(*cell, "locked");
                // A refusal (a level or a price the panel knows better) waits a while.
                cooldown = 300;
                break;
            case 3:
                use = item->HasAttribute<ICollectableResource>() && !item->HasAttribute<IWorkshop>();
                key = Key(*cell, "collect");
                break;
            default:
                if (auto workshop = item->GetAttribute<IWorkshop>())
                {
                    // Only what a task asks for: everything else would just fill the board. A worn-out
                    // workshop is taken apart once there is room for what it leaves.
                    const Config::Workshop* config = WorkshopConfig(item->Id());
                    const bool asked = config != nullptr && wanted.count(ItemIdToName(config->ProducingResourceId)) > 0;
                    use = (workshop->State() == WorkshpoStates::Ready && asked &&
                           workshop->RequiredEnergy() <= player.Energy() &&
                           workshop->ItemsCountToBeProduced() <= free) ||
                          (workshop->State() == WorkshpoStates::Broken && free > 0);
                    key = Key(*cell, "produce");
                    cooldown = 2;
                }
                break;
            }
            if (use && Ready(key, cooldown))
            {
                const ItemPtr before = item;
                const float energy = player.Energy();
                const int32_t coins = player.Coins();
                UseCell(*cell);
                Frames(SettleFrames);
                // Nothing came of it (a chest still shut, a refusal): leave it for a good while.
                if (cell->CellItem() == before && grid.FreeCellsCount() == free && player.Coins() == coins &&
                    std::abs(player.Energy() - energy) < 0.5f)
                {
                    _nextTry[key] = PlaySeconds() + 120;
                }
                return true;
            }
        }
    }
    return false;
}

bool Autoplayer::Farm(const nlohmann::ordered_json& dump)
{
    if (dump.contains("houses") && dump["houses"].is_array())
    {
        for (const auto& house : dump["houses"])
        {
            const auto& basket = house.contains("basket") ? house["basket"] : nlohmann::ordered_json();
            if (!Bool(basket, "shown") || !basket.contains("screen") || !basket["screen"].is_array() ||
                basket["screen"].size() != 2)
            {
                continue;
            }
            bool full = false;
            for (const auto& fill : basket.value("fills", nlohmann::ordered_json::array()))
            {
                full = full || (fill.is_number() && fill.get<double>() >= 1.0);
            }
            if (full && Ready("basket:" + Text(house, "house"), 20))
            {
                const auto& screen = basket["screen"];
                const Platform::Vector2 point{screen[0].get<float>(), screen[1].get<float>()};
                Pointer(PhaseDown, point);
                Pointer(PhaseUp, point);
                return true;
            }
        }
    }
    if (dump.contains("characters") && dump["characters"].is_array())
    {
        for (const auto& character : dump["characters"])
        {
            const std::string name = Text(character, "character");
            const bool hungry = Bool(character, "hungry");
            const bool rewardsWaiting = !hungry && character.contains("rewardsTaken") && !Bool(character, "rewardsTaken");
            if (!(hungry || rewardsWaiting) || !Ready("character:" + name, 30))
            {
                continue;
            }
            for (const auto& cell : _app.Board().Cells())
            {
                const auto& item = cell->CellItem();
                if (item != nullptr && item->HasAttribute<ICharacter>() && ItemIdToName(item->Id()) == name)
                {
                    TapCell(*cell);
                    Frames(10);
                    if (!Press(hungry ? "character.feed" : "character.take"))
                    {
                        Press("character.ok");
                    }
                    return true;
                }
            }
        }
    }
    if (Ready("cook", 60))
    {
        if (Press("hud.pot"))
        {
            Frames(10);
            if (!CookWanted(dump))
            {
                Press("recipes.close");
            }
            return true;
        }
    }
    if (_app.Player().Coins() >= 300 && Ready("storage.buy", 600))
    {
        if (Press("hud.storage"))
        {
            Frames(10);
            Press("storage.buy");
            Frames(10);
            Press("storage.close");
            return true;
        }
    }
    return false;
}

bool Autoplayer::CookWanted(const nlohmann::ordered_json& dump)
{
    // The dish a task asks for, with its own button: every recipe's button shares one name.
    const std::set<std::string> wanted = Wanted(dump);
    const auto shown = _app.Dump()["ui"]["recipes"];
    if (!shown.is_array())
    {
        return false;
    }
    // Otherwise what a hungry neighbour asks for and nobody has cooked yet. A dish nobody wants
    // would only take a cell.
    std::set<std::string> hungryFor;
    if (dump.contains("characters") && dump["characters"].is_array())
    {
        for (const auto& character : dump["characters"])
        {
            const std::string wantedDish = Text(character, "dish");
            const auto id = TryParseItemIdName(wantedDish);
            if (Bool(character, "hungry") && id && _app.Board().GetCellItemsCount(*id, 0) == 0)
            {
                hungryFor.insert(wantedDish);
            }
        }
    }
    std::string dish;
    for (const std::set<std::string>* kinds : {&wanted, static_cast<const std::set<std::string>*>(&hungryFor)})
    {
        for (const auto& entry : shown)
        {
            if (dish.empty() && Bool(entry, "ready") && kinds->count(Text(entry, "result")) > 0)
            {
                dish = Text(entry, "result");
            }
        }
    }
    Ui::UiController* ui = _app.Interface();
    if (dish.empty() || ui == nullptr)
    {
        return false;
    }
    Ui::Widget* element = ui->Canvas().FindByName("recipes." + dish);
    Ui::Widget* button = element != nullptr ? element->FindByName("recipes.cook") : nullptr;
    Ui::Widget* list = ui->Canvas().FindByName("recipes.list");
    if (button == nullptr || list == nullptr || !button->IsVisibleInTree())
    {
        return false;
    }
    // Scrolled out of the list's view: the list is dragged until the button shows.
    for (int i = 0; i < 12; ++i)
    {
        const auto& view = list->ScreenRect();
        const auto& rect = button->ScreenRect();
        const float y = rect.Y + rect.H / 2;
        if (y >= view.Y + 4 && y <= view.Y + view.H - 4)
        {
            break;
        }
        const Platform::Vector2 from{view.X + view.W / 2, view.Y + view.H / 2};
        const float shift = std::clamp(view.Y + view.H / 2 - y, -view.H / 3, view.H / 3);
        Swipe(from, {from.x, from.y + shift}, 6);
        Frames(20);
    }
    const auto& rect = button->ScreenRect();
    const Platform::Vector2 point{rect.X + rect.W / 2, rect.Y + rect.H / 2};
    Trace("cook " + dish);
    Pointer(PhaseDown, point);
    Pointer(PhaseUp, point);
    Frames(1);
    return true;
}

bool Autoplayer::MakeRoom(const nlohmann::ordered_json& dump)
{
    // A full board stops everything that makes items. A player then puts something away into the
    // storage and, when that is full too, sells what no open task needs (the cheapest first), and
    // last pays to clear away a fallen star.
    Grid& grid = _app.Board();
    // Room is kept for stars to land (they come only while the board keeps the room their
    // settings ask for), a workshop's batch and what a chest gives.
    const int32_t room = std::max(RoomReserve, _app.Content().FlyingStars.MinFreeCells() + 2);
    if (grid.FreeCellsCount() >= room || !Ready("room", 5))
    {
        return false;
    }
    const std::set<std::string> kept = Kept(dump);
    const bool storageFree = _app.Storehouse().FreeSlotsCount() > 0;
    const auto& prices = _app.Content().Prices;
    Cell* choice = nullptr;
    int32_t choiceRank = 0;
    Cell* star = nullptr;
    for (const auto& cell : grid.Cells())
    {
        const auto& item = cell->CellItem();
        if (item == nullptr || cell->IsBusy() || cell->IsLocked() || !CellHelper::IsOpen(*cell) || !Usable(*item))
        {
            continue;
        }
        if (item->Id() == ItemId::FlyingStar)
        {
            star = star == nullptr || CellHelper::GetLevel(*item) < CellHelper::GetLevel(*star->CellItem()) ? cell.get() : star;
            continue;
        }
        if (!item->HasAttribute<IDraggable>() || !item->HasAttribute<IStorehouseItem>() || item->HasAttribute<Chest>() ||
            item->HasAttribute<IWorkshop>() || item->HasAttribute<ICollectableResource>() ||
            item->HasAttribute<ICellLocker>() || item->HasAttribute<IMagicFlowerAttribute>() ||
            item->Id() == ItemId::FlyingSeed || kept.count(ItemIdToName(item->Id())) > 0)
        {
            continue;
        }
        const int32_t level = CellHelper::GetLevel(*item);
        // Into the storage the most worked-on item; for sale the cheapest one that has a price.
        int32_t rank = level;
        if (!storageFree)
        {
            const auto price = prices.GetPriceFor(item->Id(), level == 0 ? 1 : level);
            if (!price.has_value())
            {
                continue;
            }
            rank = -*price;
        }
        if (choice == nullptr || rank > choiceRank)
        {
            choice = cell.get();
            choiceRank = rank;
        }
    }
    if (choice == nullptr)
    {
        // Nothing to put away or sell: a fallen star goes for coins, the smallest first, while
        // enough coins stay for the next locked cell.
        if (star == nullptr || StarsForCell(dump) || !TapCell(*star))
        {
            return false;
        }
        Frames(8);
        const auto info = _app.Dump()["ui"]["info"];
        if (info.is_object() && Text(info, "kind") == "FlyingStar" &&
            _app.Player().Coins() >= _app.CellUnlocking().GetUnlockPrice() + std::atoi(Text(info, "price").c_str()))
        {
            Trace(Key(*star, "remove star"));
            return Press("panel.action");
        }
        return true;
    }
    if (!TapCell(*choice))
    {
        return false;
    }
    Frames(8);
    if (storageFree)
    {
        // A second tap on the selected item puts it into the storage.
        Trace(Key(*choice, "store"));
        TapCell(*choice);
        return true;
    }
    const auto dumpNow = _app.Dump();
    const auto& info = dumpNow["ui"]["info"];
    if (info.is_object() && Text(info, "kind") == "Sellable")
    {
        Trace(Key(*choice, "sell"));
        return Press("panel.action");
    }
    return true;
}

} // namespace Hearthly::Merge::App
