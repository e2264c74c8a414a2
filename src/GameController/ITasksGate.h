#pragma once

namespace Hearthly::Merge
{

// What the board asks the task system after a merge. The task system comes later; NullTasksGate
// answers "no task".
class ITasksGate
{
  public:
    virtual ~ITasksGate() = default;
    // A task is ready to execute (its button is up): a merge then selects nothing.
    virtual bool HasReadyTask() const = 0;
    // The last completed task is a tutorial step that forbids selecting merge results.
    virtual bool LastCompletedTaskDontSelect() const = 0;
};

} // namespace Hearthly::Merge
