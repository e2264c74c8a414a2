#pragma once

#include "AutoplayReport.h"
#include "Core/ItemId.h"
#include "Platform/Event.h"
#include "Platform/Json.h"
#include "Platform/Vector.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
class ILog;
class ManualClock;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
struct Workshop;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{
class Cell;
class ICellItem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::App
{

class GameApp;
class SdlShell;

// Plays the real game offscreen on the virtual clock as a patient player would: through pointer
// events on cells and presses of interface buttons by their stable names, never through the rules'
// own calls, and never with real money. Watches the game only through what it shows (the dump) and
// the board; writes what happened into an AutoplayReport.
class Autoplayer
{
public:
    struct Settings
    {
        // Play time; 0 plays until the story is over (or a dead end, or MaxPlayMinutes).
        int64_t Minutes = 0;
        std::string ReportFolder = "autoplay-report";
        // Every move into the log (HEARTHLY_AUTOPLAY_TRACE=1).
        bool Trace = false;
    };
    static constexpr double FrameMs = 1000.0 / 60.0;
    // A run "until the end" stops after this much play time whatever happens.
    static constexpr int64_t MaxPlayMinutes = 60 * 24 * 14;
    // With no task, house or level progress for this long, nothing can move on: a dead end.
    static constexpr double DeadEndSeconds = 6 * 3600.0;
    // The band of the screen height (from the top) where the board is not covered by the interface.
    static constexpr float SafeTop = 0.11f;
    // Free cells kept for what the tasks need before a chest or an obstacle may spill onto them.
    static constexpr int32_t RoomReserve = 4;
    static constexpr float SafeBottom = 0.54f;

    Autoplayer(GameApp& app, SdlShell& shell, Platform::ManualClock& clock, Platform::Scheduler& loop,
               Platform::ILog& log, Settings settings);

    // Returns the exit code: 0 when the run ended and its report was written (dead ends are in the
    // report, not in the code), 1 when the game could not start or the report could not be written.
    int Run();

private:
    using ItemPtr = std::shared_ptr<ICellItem>;

    void Step(int64_t dtMs, bool draw = true);
    void Frames(int count);
    void Pointer(int phase, Platform::Vector2 position);
    void Swipe(Platform::Vector2 from, Platform::Vector2 to, int steps);
    // Whether a screen point lies where the board takes the pointer (no counter, house or panel over it).
    bool OnScreen(Platform::Vector2 point) const;
    // Slides the board until the cell (and the second one) is on screen; false when it cannot.
    bool Bring(const Cell& a, const Cell* b = nullptr);
    // A point on screen beside the board, the farthest toward `side` (+1 down, -1 up); none when the
    // board covers the whole view.
    std::optional<Platform::Vector2> OffBoardPoint(float side) const;
    bool TapCell(const Cell& cell);
    void UseCell(const Cell& cell);
    bool DragCell(const Cell& from, const Cell& to);
    bool Press(const std::string& name);
    void Trace(const std::string& line);
    double PlaySeconds() const;

    // One decision: the first thing worth doing, done. False when there was nothing to do.
    bool Act(const nlohmann::ordered_json& dump);
    bool FollowTutorial(const nlohmann::ordered_json& dump);
    // Touches a seed flying over the board.
    bool CatchSeeds(const nlohmann::ordered_json& dump);
    bool CloseWhatIsOpen(const nlohmann::ordered_json& dump);
    bool WorkTasks(const nlohmann::ordered_json& dump);
    bool SellForTasks(const nlohmann::ordered_json& dump);
    bool MergeItems(const nlohmann::ordered_json& dump);
    // Whether a task wants a locked cell bought while none is left: stars then grow into one.
    bool StarsForCell(const nlohmann::ordered_json& dump) const;
    bool GatherItems(const std::vector<Cell*>& candidates,
                     const std::map<std::pair<std::string, int32_t>, int32_t>& wanted);
    bool UseBoard(const nlohmann::ordered_json& dump);
    bool MakeRoom(const nlohmann::ordered_json& dump);
    // The kinds the open tasks still ask for.
    std::set<std::string> Wanted(const nlohmann::ordered_json& dump) const;
    // Adds what a task still lacks, and the ingredients of a dish it asks for.
    void AddUnmet(const nlohmann::ordered_json& task, std::set<std::string>& kinds) const;
    // Adds, for each kind whose workshop is missing or worn out, what merges into that workshop.
    void AddSupplies(std::set<std::string>& kinds) const;
    // What goes into the pot for a dish a task asks for.
    void AddIngredients(const std::string& dish, std::set<std::string>& kinds) const;
    // The kinds a player keeps rather than sells or stores away: what the open tasks still need.
    std::set<std::string> Kept(const nlohmann::ordered_json& dump) const;
    const Config::Workshop* WorkshopConfig(ItemId id) const;
    bool Farm(const nlohmann::ordered_json& dump);
    // Taps the cook button of the dish a task asks for in the open recipes; false when none is cooked.
    bool CookWanted(const nlohmann::ordered_json& dump);
    bool Ready(const std::string& key, double cooldownSeconds);
    bool Usable(const ICellItem& item) const;

    void Observe(const nlohmann::ordered_json& dump);
    bool StoryOver(const nlohmann::ordered_json& dump) const;

    GameApp& _app;
    SdlShell& _shell;
    Platform::ManualClock& _clock;
    Platform::Scheduler& _loop;
    Platform::ILog& _log;
    Settings _settings;
    int64_t _startMs;
    Platform::Vector2 _pointer{0, 0};
    bool _pressed = false;
    AutoplayReport _report;
    // Action key -> play time from which it may be tried again.
    std::map<std::string, double> _nextTry;
    std::map<std::string, bool> _openTasks;
    std::map<std::string, int32_t> _houseLevels;
    // The most requirements each open task has had met.
    std::map<std::string, int32_t> _taskProgress;
    // Tasks the story reported done since the last look, and every task already in the report.
    std::vector<std::string> _finished;
    std::set<std::string> _reported;
    Platform::Subscriptions _subscriptions;
    std::string _tutorialStep;
    int32_t _level = -1;
    double _nextSample = 0;
    int64_t _frame = 0;
};

} // namespace Hearthly::Merge::App
