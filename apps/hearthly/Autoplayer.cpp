/*
 * Plays the game without a person, through made-up pointer events and named buttons, on a virtual
 * clock, and writes a report of how far it got. Run loads the game and then loops: it takes a JSON
 * dump of the state, lets Observe compare it with what was remembered, and asks Act for one move.
 * A move gets some frames to settle, and without one the clock jumps ahead in whole seconds.
 * Tasks, windows and houses are read from the dump, while merging and item use look at the live
 * grid. The table of next allowed times, shared through Ready, keeps a refused move from being
 * repeated at once.
 */
#include "Autoplayer.h"

#include "GameApp.h"
#include "SdlShell.h"
#include "StoryServices.h"
#include "Core/ItemId.h"
#include "GameModel/Cell.h"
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
#include "GameModel/IWorkshop.h"
#include "Platform/Files.h"
#include "Platform/ILog.h"
#include "Platform/InputEvents.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <utility>

namespace Hearthly::Merge::App
{

namespace
{
// Pointer turns these into platform phases, and whatever is neither Down nor Move becomes Up.
constexpr int PhaseDown = 0;
constexpr int PhaseMove = 1;
constexpr int PhaseUp = 2;
// Frames a move is given to play out (flights, panels) before the next decision.
constexpr int SettleFrames = 20;
// Idle: the virtual clock moves by whole seconds, this many between two looks at the game.
constexpr int IdleSeconds = 5;
// With no task open for this long the story is over.
constexpr double StoryOverSeconds = 30.0;
// The least play time between two samples in the report.
constexpr double SampleSeconds = 60.0;
// At 60 frames a second this is one picture for every two seconds of play.
constexpr int64_t DrawEvery = 120;

// Builds text such as "chest@3,5", used for the trace and as a key for Ready. The key names the
// place and the kind of use, so a new item on the same cell inherits the cooldown.
std::string Key(const Cell& cell, const char* what)
{
    return std::string(what) + "@" + std::to_string(cell.Column()) + "," + std::to_string(cell.Row());
}

// A missing key, a value of another type or a non-object reads as false. The contains test must
// come first, because a const JSON object may not be indexed with a key it lacks.
bool Bool(const nlohmann::ordered_json& j, const char* key)
{
    return j.is_object() && j.contains(key) && j[key].is_boolean() && j[key].get<bool>();
}

// Has the same guards as Bool. An empty result stands for "absent", which callers take as no
// window, no panel or no tutorial step.
std::string Text(const nlohmann::ordered_json& j, const char* key)
{
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}
} // namespace

// The start time taken here is provisional, as Run sets it again once the game is loaded.
Autoplayer::Autoplayer(GameApp& app, SdlShell& shell, Platform::ManualClock& clock, Platform::Scheduler& loop,
                       Platform::ILog& log, Settings settings)
    : _app(app), _shell(shell), _clock(clock), _loop(loop), _log(log), _settings(std::move(settings)),
      _startMs(clock.NowMs())
{
}

// Virtual time since the start mark, so 90500 ms give 90.5. Cooldowns, samples and the time limit
// are measured with it, whatever the speed of the machine.
double Autoplayer::PlaySeconds() const
{
    return static_cast<double>(_clock.NowMs() - _startMs) / 1000.0;
}

// One tick of the game. The polled events are dropped, so a real mouse or keyboard does not mix
// with the made-up input. The scheduler advances before the game updates, and both get the same
// step.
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

// Each step is the difference of two rounded end points taken from the running frame number.
// Adding up a rounded step instead would let the clock drift away from FrameMs times the frame
// count.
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

// Sends one left mouse event and then runs a frame, so that the game gets time between a press,
// its moves and the release.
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
    // Down sets the flag, Move keeps what it was and Up clears it, so a move without a press
    // before it is sent as not pressed.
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

void Autoplayer::TapCell(const Cell& cell)
{
    Trace(Key(cell, "tap"));
    const auto point = _app.CellToScreen(cell.Column(), cell.Row());
    Pointer(PhaseDown, point);
    Pointer(PhaseUp, point);
}

// Relies on the cell being unselected or harmlessly tapped again, and does not tell the caller
// whether anything happened; UseBoard finds out by comparing the state.
void Autoplayer::UseCell(const Cell& cell)
{
    // The first tap selects and opens the item's panel, whose button uses it; without the
    // button, a second tap on the selected item uses it.
    TapCell(cell);
    Frames(8);
    // A workshop skips the panel button and gets the second tap directly. The item is looked up
    // again after the first tap, and may be gone by then, hence the null test.
    const bool workshop = cell.CellItem() != nullptr && cell.CellItem()->HasAttribute<IWorkshop>();
    if (workshop || !Press("panel.action"))
    {
        Frames(8);
        TapCell(cell);
    }
}

// Both screen points are taken before the press. The six moves are evenly spaced, so a drag from x
// 100 to 220 goes through 120, 140 and so on, and the last move reaches the target before the
// release.
void Autoplayer::DragCell(const Cell& from, const Cell& to)
{
    Trace(Key(from, "drag") + Key(to, " to"));
    const auto a = _app.CellToScreen(from.Column(), from.Row());
    const auto b = _app.CellToScreen(to.Column(), to.Row());
    Pointer(PhaseDown, a);
    constexpr int Steps = 6;
    for (int i = 1; i <= Steps; ++i)
    {
        const float t = static_cast<float>(i) / Steps;
        Pointer(PhaseMove, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    Pointer(PhaseUp, b);
}

// A refusal runs no frame and only traces the reason, so callers can chain several names with ||
// until one works.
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

// Tests and reserves in one call: a true result already starts the cooldown. It therefore belongs
// last in a condition, or a move ruled out by a later test would still use up its turn. With a
// cooldown of 5 at second 100, the key is refused until second 105; an unknown key is ready at
// once.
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

// While a tutorial is active, only the elements of its current step may be touched; otherwise
// being visible is enough.
bool Autoplayer::Usable(const ICellItem& item) const
{
    const auto& tutorial = _app.Story().TutorialState();
    return item.IsVisible() && (!tutorial.IsActive() || tutorial.IsElementActiveInTutorialStep(item));
}

// Returns 1 when the game does not load or the report cannot be written. A dead end is a result to
// report, not a failure, so it still returns 0.
int Autoplayer::Run()
{
    // At 60 frames a second, 600 frames allow about ten virtual seconds for loading.
    for (int i = 0; i < 600 && !_app.IsReadyToPlay(); ++i)
    {
        Frames(1);
    }
    if (!_app.IsReadyToPlay())
    {
        std::cerr << "hearthly: the game did not finish loading\n";
        return 1;
    }
    _app.PressPlay();
    Frames(60);
    // Loading and the first 60 frames after pressing play do not count as play time.
    _startMs = _clock.NowMs();

    // Real time is used only for the report; the loop is bounded by virtual time.
    const auto realStart = std::chrono::steady_clock::now();
    // Zero or a negative number of minutes means the longest allowed run.
    const int64_t minutes = _settings.Minutes > 0 ? _settings.Minutes : MaxPlayMinutes;
    const double limit = static_cast<double>(minutes) * 60.0;
    std::string stop = "time";
    bool finished = false;
    // A negative value means that the story does not look over at the moment.
    double noTasksSince = -1;
    while (PlaySeconds() < limit)
    {
        const auto dump = _app.Dump();
        Observe(dump);
        if (StoryOver(dump))
        {
            // Keeps the first moment and does not move it on later passes. A new task or dialog
            // resets it in the else branch, so the quiet time must be unbroken.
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
        // Observe has already handled this dump, so a level or requirement gained by the last move
        // counts before the run is given up.
        if (PlaySeconds() - _report.LastProgress() > DeadEndSeconds)
        {
            _report.DeadEnd(PlaySeconds(), dump["grid"], dump.contains("tasks") ? dump["tasks"] : nlohmann::ordered_json());
            _log.Info("Autoplay: a dead end at " + std::to_string(PlaySeconds()) + " s");
            stop = "dead end";
            break;
        }
        // Only one move is made for each dump, because it can make the rest of that dump out of
        // date.
        if (Act(dump))
        {
            Frames(SettleFrames);
            continue;
        }
        // Nothing to do: wait like a patient player, for energy, a basket, the pot or an upgrade.
        for (int i = 0; i < IdleSeconds; ++i)
        {
            // Five steps of a second replace about three hundred frames, which keeps long waits
            // cheap.
            Step(1000, false);
        }
        Frames(2);
    }
    // The last move or wait may have come after the last Observe, so the end state is looked at
    // once more before the report is written.
    const auto final = _app.Dump();
    Observe(final);
    if (final.contains("tasks"))
    {
        _report.AtEnd(final["tasks"]);
    }
    if (_settings.Trace)
    {
        // The dump is an extra for tracing: failing to write it does not change the result of the
        // run.
        std::string ignored;
        Platform::Files::CreateDirectories(_settings.ReportFolder, &ignored);
        Platform::Files::WriteAtomic(_settings.ReportFolder + "/final-dump.json", Platform::Json::Dump(final, 1), &ignored);
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    const double play = PlaySeconds();
    // An empty text means that the report was written.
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

// Compares the dump with the values kept from the previous call and passes the differences to the
// report. It must run before StoryOver, which reads the open tasks updated here.
void Autoplayer::Observe(const nlohmann::ordered_json& dump)
{
    const double now = PlaySeconds();
    if (now >= _nextSample)
    {
        auto& player = _app.Player();
        _report.AddSample({now, player.PlayerLevel(), player.Coins(), player.Gems(), player.Energy()});
        // Counted from this sample, not from a fixed grid: one taken at 62 s puts the next at 122
        // s or later.
        _nextSample = now + SampleSeconds;
    }
    // A negative level means that none has been seen yet, so the first look only sets the starting
    // point.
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
            // A task marked done is left out of the open set, so the loop below reports it just
            // like one that has left the list.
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
                // Capped at what is required: having 5 of 3 counts as 3, so a surplus is not
                // progress.
                current += std::min(requirement.value("current", 0), requirement.value("required", 0));
            }
            // Holds the best sum so far, starting from 0. Falling from 2 to 1 and climbing back to
            // 2 is not progress again.
            auto& best = _taskProgress[name];
            if (current > best)
            {
                best = current;
                _report.Progress(now);
            }
        }
    }
    // Erasing returns the next entry, so the iterator is advanced by hand only when the entry
    // stays.
    for (auto it = _openTasks.begin(); it != _openTasks.end();)
    {
        if (open.count(it->first) == 0)
        {
            _report.TaskDone(it->first, now);
            it = _openTasks.erase(it);
        }
        else
        {
            ++it;
        }
    }

    // Without a tutorial entry this is a null value, which Text reads as an empty step.
    const auto& tutorial = dump.contains("tutorial") ? dump["tutorial"] : nlohmann::ordered_json();
    const std::string step = Text(tutorial, "step");
    // A step counts as done when another one or none follows it. Going from no step to the first
    // reports nothing.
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
            // The first sight of a house only stores its level; later a rise is reported, and a
            // repeat is not.
            if (found != _houseLevels.end() && level > found->second)
            {
                _report.HouseUpgraded(name, level, now);
            }
            _houseLevels[name] = level;
        }
    }
}

// Requiring a finished task keeps the start of the game, before a first task has opened, from
// looking like the end.
bool Autoplayer::StoryOver(const nlohmann::ordered_json& dump) const
{
    const bool noDialog = !dump.contains("dialog") || dump["dialog"].is_null();
    return noDialog && _report.TasksDone() > 0 && _openTasks.empty();
}

// The || chain is the order of priority and stops at the first part that did something. What is
// open on the screen comes first, and the slow farm chores last.
bool Autoplayer::Act(const nlohmann::ordered_json& dump)
{
    return CloseWhatIsOpen(dump) || WorkTasks(dump) || MergeItems(dump) || UseBoard() || Farm(dump);
}

// Returns false when nothing is open or no button could be pressed, and Act then goes on to the
// other kinds of move.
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
            // The names are simply tried in turn, as Press returns false for a button that cannot
            // be pressed. If none works, the panel below still gets its chance.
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
    // The cooldown here and on the two panels below lets Act reach other moves while the panel
    // stays open.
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
        // Falls back to the plain button when there is nothing to take.
        return Press("character.take") || Press("character.ok");
    }
    return false;
}

// Looks for rewards to take and tasks to complete, and stops after the first press that works.
bool Autoplayer::WorkTasks(const nlohmann::ordered_json& dump)
{
    if (!dump.contains("tasks") || !dump["tasks"].is_array())
    {
        return false;
    }
    int card = 0;
    for (const auto& task : dump["tasks"])
    {
        // Cards are numbered by their place in the list, so the count must advance even for tasks
        // that need nothing.
        const std::string index = std::to_string(card++);
        const std::string name = Text(task, "name");
        if (Bool(task, "executed") && !Bool(task, "rewardsTaken") && Ready("take:" + name, 3))
        {
            // The same step can be offered on the task's card or in a panel, so both buttons are
            // tried.
            if (Press("tasks.card." + index + ".take") || Press("rewards.take"))
            {
                return true;
            }
        }
        if (Bool(task, "canBeExecuted") && !Bool(task, "executed") && !Bool(task, "executing") &&
            Ready("complete:" + name, 3))
        {
            if (Press("tasks.card." + index + ".complete") || Press("taskready.execute"))
            {
                return true;
            }
        }
    }
    return false;
}

// Drags the first pair that can merge without taking items the open tasks still need.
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
                // Takes the largest demand, not the sum: two tasks wanting 2 and 3 of the same
                // item reserve 3.
                count = std::max(count, requirement.value("required", 0));
            }
        }
    }
    Grid& grid = _app.Board();
    std::vector<Cell*> candidates;
    for (const auto& cell : grid.Cells())
    {
        const auto& item = cell->CellItem();
        // The null test comes first because the later tests use the item.
        if (item == nullptr || cell->IsBusy() || cell->IsLocked() || !item->HasAttribute<IMergable>() ||
            !item->HasAttribute<IDraggable>() || item->HasAttribute<IMagicFlowerAttribute>() ||
            item->HasAttribute<ICellLocker>() || !Usable(*item))
        {
            continue;
        }
        // Plain pointers borrowed from the grid, used only during this call.
        candidates.push_back(cell.get());
    }
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        for (size_t j = 0; j < candidates.size(); ++j)
        {
            // Each pair is tried in both directions, since the source and the target of a drag are
            // not interchangeable here.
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
            // Checks what would be left of the target's kind. With 5 on the board, a group of 3
            // and 3 wanted, 2 would remain and the pair is skipped; with 6, 3 remain and it may
            // merge.
            if (auto want = wanted.find(kind);
                want != wanted.end() && onBoard - static_cast<int32_t>(group.size()) < want->second)
            {
                continue;
            }
            // A drag that had no effect is held back for 10 seconds, while other pairs can still
            // be tried.
            if (!Ready(Key(*a, "merge") + Key(*b, ">"), 10))
            {
                continue;
            }
            DragCell(*a, *b);
            return true;
        }
    }
    return false;
}

// Goes over the board once for each kind of use and makes the first one that is possible and not
// cooling down.
bool Autoplayer::UseBoard()
{
    Grid& grid = _app.Board();
    auto& player = _app.Player();
    // Counted once before the passes, and used again afterwards to see whether the move changed
    // the board.
    const int32_t free = grid.FreeCellsCount();
    // The order a careful player follows: what the tutorial shows, chests, obstacles, locked cells,
    // what lies around to collect, and last the producers.
    for (int pass = 0; pass < 5; ++pass)
    {
        for (const auto& cell : grid.Cells())
        {
            const auto& item = cell->CellItem();
            if (item == nullptr || cell->IsBusy() || !Usable(*item))
            {
                continue;
            }
            bool use = false;
            std::string key;
            double cooldown = 5;
            // Producers first: what they make is what the tasks ask for.
            switch ((pass + 4) % 5)
            {
            // Pass 0 gives 4 and so the default branch, the producers. Passes 1 to 4 give cases 0
            // to 3: chests, obstacles, locked cells and things to collect.
            case 0:
                use = item->HasAttribute<Chest>() && free > 0;
                key = Key(*cell, "chest");
                break;
            case 1:
                // Chests are left out here because case 0 handles them with its own condition.
                if (auto obstacle = item->GetAttribute<IDestroyable>(); obstacle && !item->HasAttribute<Chest>())
                {
                    // Both the energy price and the free cells asked for by the current step must
                    // be covered.
                    use = obstacle->GetCurrentDestroyStepPrice() <= player.Energy() &&
                          obstacle->GetRequiredSpaceForCurrentDestroyStep() <= free;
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
                    // A producer needs a free cell as well as energy.
                    use = workshop->State() == WorkshpoStates::Ready && workshop->RequiredEnergy() <= player.Energy() &&
                          free > 0;
                    key = Key(*cell, "produce");
                    cooldown = 2;
                }
                break;
            }
            if (use && Ready(key, cooldown))
            {
                // The state before the move is kept to tell a real effect from a refusal.
                const ItemPtr before = item;
                const float energy = player.Energy();
                const int32_t coins = player.Coins();
                UseCell(*cell);
                Frames(SettleFrames);
                // Nothing came of it (a chest still shut, a refusal): leave it for a good while.
                if (cell->CellItem() == before && grid.FreeCellsCount() == free && player.Coins() == coins &&
                    std::abs(player.Energy() - energy) < 0.5f)
                {
                    // Replaces the time that Ready has just stored: a chest found still shut at
                    // 200 s is tried again at 320 s. An energy change below half a point does not
                    // count as an effect.
                    _nextTry[key] = PlaySeconds() + 120;
                }
                // Counts as a move even without an effect, so Run takes a new dump instead of
                // idling.
                return true;
            }
        }
    }
    return false;
}

// Chores for when the board offers nothing: full baskets, characters, the pot and the storage, in
// that order. A false result makes Run wait.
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
                // One full slot is enough: fills of 0.4 and 1.0 make the basket worth a tap, 0.9
                // and 0.9 do not.
                full = full || (fill.is_number() && fill.get<double>() >= 1.0);
            }
            if (full && Ready("basket:" + Text(house, "house"), 20))
            {
                const auto& screen = basket["screen"];
                // The basket is tapped at the screen position given in the dump, not through a
                // grid cell.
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
            // The key must be present and false. Bool alone would also read a missing key as false
            // and see rewards where none are listed.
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
                    // The tap has opened something by now, so if the wanted button is refused the
                    // plain one is tried.
                    if (!Press(hungry ? "character.feed" : "character.take"))
                    {
                        Press("character.ok");
                    }
                    return true;
                }
            }
        }
    }
    // The minute starts even if the pot cannot be opened, so a refusal is not repeated on every
    // pass.
    if (Ready("cook", 60))
    {
        if (Press("hud.pot"))
        {
            Frames(10);
            if (!Press("recipes.cook"))
            {
                // Closes the recipes when nothing can be cooked, so that the window does not stay
                // in the way.
                Press("recipes.close");
            }
            return true;
        }
    }
    // The coins are tested first, so the ten minutes start only once there is enough to try.
    if (_app.Player().Coins() >= 300 && Ready("storage.buy", 600))
    {
        if (Press("hud.storage"))
        {
            Frames(10);
            Press("storage.buy");
            Frames(10);
            // Closed whether or not the purchase went through.
            Press("storage.close");
            return true;
        }
    }
    return false;
}

} // namespace Hearthly::Merge::App
