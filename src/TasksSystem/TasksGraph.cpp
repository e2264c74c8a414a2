/*
 * Splits the authored records into task and dialog lists whose raw pointers borrow from _nodes, so
 * the records live as long as the graph that owns them.
 */
#include "TasksSystem/TasksGraph.h"

#include <algorithm>

namespace Hearthly::Merge
{

TasksGraph::TasksGraph(std::vector<std::shared_ptr<Config::TaskConfig>> nodes) : _nodes(std::move(nodes))
{
    for (const auto& node : _nodes)
    {
        if (node == nullptr)
        {
            continue;
        }
        if (node->Kind() == Config::TaskConfigKind::DialogConfig)
        {
            _dialogConfigs.push_back(static_cast<const Config::DialogConfig*>(node.get()));
        }
        else
        {
            _taskConfigs.push_back(node.get());
        }
    }
    // Records A (first task), B, C become B, C, A.
    std::stable_sort(_taskConfigs.begin(), _taskConfigs.end(),
                     [](const Config::TaskConfig* a, const Config::TaskConfig* b) {
                         return !a->IsFirstTask && b->IsFirstTask;
                     });
}

} // namespace Hearthly::Merge
