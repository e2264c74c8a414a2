#pragma once

#include "Config/TaskConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

// The task graph of one game scene as authored: its records in node order, owned; NextNodes are
// resolved to records of the same graph by the loader.
struct TaskGraphConfig
{
    // The scene's Name in levels.json, which also names the file ("tasks/<Scene>.json").
    std::string Scene;
    std::string File;
    std::vector<std::shared_ptr<TaskConfig>> Nodes;

    // The first record with that name, or nullptr.
    const TaskConfig* Find(const std::string& name) const;
};

} // namespace Hearthly::Merge::Config
