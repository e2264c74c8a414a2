#pragma once

#include "Config/DialogConfig.h"
#include "Config/TaskConfig.h"

#include <memory>
#include <vector>

namespace Hearthly::Merge
{

// The authored graph of one game scene: the records in node order (tasks and dialogs), owned.
class TasksGraph
{
public:
    TasksGraph() = default;
    explicit TasksGraph(std::vector<std::shared_ptr<Config::TaskConfig>> nodes);

    // Every task record in node order, null entries dropped, then stably ordered so that first
    // tasks come last.
    const std::vector<const Config::TaskConfig*>& TaskConfigs() const { return _taskConfigs; }
    // Every dialog record in node order.
    const std::vector<const Config::DialogConfig*>& DialogConfigs() const { return _dialogConfigs; }
    const std::vector<std::shared_ptr<Config::TaskConfig>>& Nodes() const { return _nodes; }

private:
    std::vector<std::shared_ptr<Config::TaskConfig>> _nodes;
    std::vector<const Config::TaskConfig*> _taskConfigs;
    std::vector<const Config::DialogConfig*> _dialogConfigs;
};

} // namespace Hearthly::Merge
