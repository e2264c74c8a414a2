#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Hearthly::Merge::App
{

// Draws an autoplayed game's report into a PNG that reads on its own: a title with the run's
// totals, the level, coins, gems and energy over play time (each line scaled to its own maximum,
// which the legend gives beside the line's name), the play time along the bottom, and under it a
// light tick per task done and a mark per house upgrade.
class AutoplayChart
{
public:
    static constexpr int Width = 960;
    static constexpr int Height = 540;

    // A labelled time on the play time axis.
    struct Tick
    {
        double Seconds = 0;
        std::string Label;
    };

    AutoplayChart() = delete;
    // report is the report as written to report.json (AutoplayReport::ToJson); members it lacks
    // or holds wrongly are drawn as nothing. An empty text on success, otherwise what went wrong.
    static std::string Save(const nlohmann::ordered_json& report, const std::string& path);

    // The labelled times of an axis from 0 to endSeconds, a round step apart, at most ten steps:
    // minutes (1, 2, 5, 10, 20) for less than two hours, otherwise hours (0.5, 1, 2, 5, 10, 20...).
    static std::vector<Tick> TimeTicks(double endSeconds);
    // A whole number with its thousands set apart: 1240 is "1,240".
    static std::string Grouped(int64_t value);
};

} // namespace Hearthly::Merge::App
