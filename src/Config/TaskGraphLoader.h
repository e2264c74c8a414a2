#pragma once

#include "Config/TaskGraphConfig.h"
#include "Config/TutorialConfig.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

class ContentPack;
struct JsonReadContext;

// Reads the task graphs (one file "tasks/<Scene>.json" per game scene of levels.json) and the
// tutorial settings ("config/tutorial.json") into the pack; a missing file means no tasks (or default
// settings). Every problem is one line naming the file
// and JSON pointer; NextNodes names that name no node stay unresolved for the checker to report.
class TaskGraphLoader
{
public:
    static constexpr std::string_view TasksFolder = "tasks";
    static constexpr std::string_view TutorialFile = "config/tutorial.json";

    TaskGraphLoader() = delete;

    static void Load(ContentPack& pack, std::vector<std::string>& problems);
    // Reads one graph file's JSON (tests and tools); problems go to context.
    static TaskGraphConfig ReadGraph(const nlohmann::json& json, JsonReadContext& context);
    // The file of a scene's graph.
    static std::string GraphFile(const std::string& scene);
};

} // namespace Hearthly::Merge::Config
