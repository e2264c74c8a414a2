/*
 * Scans the nodes in order and compares names exactly, case included, stepping over null entries
 * without dereferencing them.
 */
#include "Config/TaskGraphConfig.h"

namespace Hearthly::Merge::Config
{

const TaskConfig* TaskGraphConfig::Find(const std::string& name) const
{
    for (const auto& node : Nodes)
    {
        if (node != nullptr && node->Name == name)
        {
            return node.get();
        }
    }
    return nullptr;
}

} // namespace Hearthly::Merge::Config
