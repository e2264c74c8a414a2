#pragma once

#include "Platform/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Hearthly::Merge::App
{

// What an autoplayed game went through: the counters over play time, when each task was done and
// each house rose, the stretches without progress and the dead ends. Written as report.json and
// drawn as chart.png.
class AutoplayReport
{
public:
    struct Sample
    {
        double Seconds = 0;
        int32_t Level = 0;
        int32_t Coins = 0;
        int32_t Gems = 0;
        float Energy = 0;
    };

    void AddSample(const Sample& sample) { _samples.push_back(sample); }
    void TaskDone(const std::string& name, double seconds);
    void HouseUpgraded(const std::string& house, int32_t level, double seconds);
    // Anything that moves the story on: a task done, a house risen, a level reached.
    void Progress(double seconds);
    void DeadEnd(double seconds, nlohmann::ordered_json board, nlohmann::ordered_json openTasks);
    void TutorialStepDone(const std::string& name) { _tutorialSteps.push_back(name); }
    // The open tasks when the run stopped, whatever the reason.
    void AtEnd(nlohmann::ordered_json openTasks) { _openAtEnd = std::move(openTasks); }

    const std::vector<Sample>& Samples() const { return _samples; }
    size_t TasksDone() const { return _tasks.size(); }
    size_t DeadEnds() const { return _deadEnds.size(); }
    double LastProgress() const { return _lastProgress; }

    // The whole report; end is the play time at which the run stopped.
    nlohmann::ordered_json ToJson(double endSeconds, double realSeconds, bool graphFinished,
                                  const std::string& stopReason) const;
    // Writes report.json and chart.png into the folder; an empty text on success.
    std::string Write(const std::string& folder, double endSeconds, double realSeconds, bool graphFinished,
                      const std::string& stopReason) const;

private:
    std::vector<Sample> _samples;
    nlohmann::ordered_json _tasks = nlohmann::ordered_json::array();
    nlohmann::ordered_json _houses = nlohmann::ordered_json::array();
    nlohmann::ordered_json _deadEnds = nlohmann::ordered_json::array();
    std::vector<std::string> _tutorialSteps;
    nlohmann::ordered_json _openAtEnd = nlohmann::ordered_json::array();
    double _lastProgress = 0;
    double _longestGap = 0;
    double _longestGapFrom = 0;
};

} // namespace Hearthly::Merge::App
