/*
 * Answers no to both task questions, so the game can run without tasks.
 */
#pragma once

#include "GameController/ITasksGate.h"

namespace Hearthly::Merge
{

class NullTasksGate final : public ITasksGate
{
  public:
    bool HasReadyTask() const override { return false; }
    bool LastCompletedTaskDontSelect() const override { return false; }
};

} // namespace Hearthly::Merge
