/*
 * Collects the events of an autoplayed run and turns them into report.json and chart.png. Tasks
 * and houses are kept as ready JSON, and each also feeds Progress, which tracks the longest
 * stretch without progress. ToJson puts it all into one object without changing the state; Write
 * saves that object and hands the same one to the chart.
 */
#include "AutoplayReport.h"

#include "AutoplayChart.h"
#include "Platform/Files.h"

#include <algorithm>
#include <filesystem>

namespace Hearthly::Merge::App
{

void AutoplayReport::TaskDone(const std::string& name, double seconds)
{
    _tasks.push_back({{"name", name}, {"seconds", seconds}});
    Progress(seconds);
}

void AutoplayReport::HouseUpgraded(const std::string& house, int32_t level, double seconds)
{
    _houses.push_back({{"house", house}, {"level", level}, {"seconds", seconds}});
    Progress(seconds);
}

// A tie keeps the earlier stretch, and a time before the last one changes nothing. Calls at 100,
// 400 and 450 leave 300 seconds from 100.
void AutoplayReport::Progress(double seconds)
{
    if (seconds - _lastProgress > _longestGap)
    {
        _longestGap = seconds - _lastProgress;
        _longestGapFrom = _lastProgress;
    }
    _lastProgress = std::max(_lastProgress, seconds);
}

void AutoplayReport::DeadEnd(double seconds, nlohmann::ordered_json board, nlohmann::ordered_json openTasks)
{
    _deadEnds.push_back({{"seconds", seconds}, {"open_tasks", std::move(openTasks)}, {"board", std::move(board)}});
}

nlohmann::ordered_json AutoplayReport::ToJson(double endSeconds, double realSeconds, bool graphFinished,
                                              const std::string& stopReason) const
{
    double gap = _longestGap;
    double gapFrom = _longestGapFrom;
    // The stretch still open at the end counts too, in local copies only, so the recorded one
    // stays. Last progress at 450 and an end at 900 give 450 seconds from 450.
    if (endSeconds - _lastProgress > gap)
    {
        gap = endSeconds - _lastProgress;
        gapFrom = _lastProgress;
    }
    nlohmann::ordered_json report;
    report["play_seconds"] = endSeconds;
    report["real_seconds"] = realSeconds;
    // 7200 s of play in 4 real seconds give 0.5; without any real time it is 0 rather than a
    // division by zero.
    report["virtual_hours_per_real_second"] = realSeconds > 0 ? endSeconds / 3600.0 / realSeconds : 0.0;
    report["graph_finished"] = graphFinished;
    report["stopped"] = stopReason;
    report["tutorial_steps_done"] = _tutorialSteps;
    report["tasks"] = _tasks;
    report["houses"] = _houses;
    report["longest_without_progress"] = {{"seconds", gap}, {"from", gapFrom}, {"to", gapFrom + gap}};
    auto samples = nlohmann::ordered_json::array();
    for (const Sample& s : _samples)
    {
        samples.push_back({{"seconds", s.Seconds}, {"level", s.Level}, {"coins", s.Coins}, {"gems", s.Gems},
                           {"energy", s.Energy}});
    }
    report["samples"] = std::move(samples);
    report["open_at_end"] = _openAtEnd;
    report["dead_ends"] = _deadEnds;
    return report;
}

std::string AutoplayReport::Write(const std::string& folder, double endSeconds, double realSeconds,
                                  bool graphFinished, const std::string& stopReason) const
{
    std::string error;
    if (!Platform::Files::CreateDirectories(folder, &error))
    {
        return "cannot make the report folder " + folder + ": " + error;
    }
    const std::filesystem::path base(folder);
    const auto report = ToJson(endSeconds, realSeconds, graphFinished, stopReason);
    if (!Platform::Files::WriteAtomic(base / "report.json", Platform::Json::Dump(report, 2) + "\n", &error))
    {
        return "cannot write the report: " + error;
    }
    // Reached only once report.json is written, so a chart that fails leaves the report in place.
    return AutoplayChart::Save(report, (base / "chart.png").string());
}

} // namespace Hearthly::Merge::App
