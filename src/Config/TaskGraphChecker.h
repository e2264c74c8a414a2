#pragma once

#include "Config/ContentPack.h"
#include "Config/ContentProblems.h"

namespace Hearthly::Merge::Config
{

// Checks the task graphs of a pack: names (unique, safe, never another saved key), links, first tasks,
// reachability, dialog phrases, texts, ranges, and that every item a task needs can be made from what
// the board, producers, chests, drops, recipes and earlier rewards give at the player level the task
// can open at.
class TaskGraphChecker
{
public:
    // Longest task name: it becomes a key of the device store.
    static constexpr std::size_t MaxNameLength = 64;

    TaskGraphChecker() = delete;

    static void Check(const ContentPack& pack, ContentProblems& problems);
    // True when the name may be a task name: letters, digits, '_' and '-', not a record's key.
    static bool IsSafeName(const std::string& name);
    static bool IsReservedName(const std::string& name);
};

} // namespace Hearthly::Merge::Config
