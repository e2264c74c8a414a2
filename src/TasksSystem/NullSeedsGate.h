#pragma once

#include "TasksSystem/ISeedsGate.h"

namespace Hearthly::Merge
{

// Stands in for the seeds spawner until it exists; remembers how often it was asked.
class NullSeedsGate : public ISeedsGate
{
public:
    void StartSeeds() override { ++StartCount; }

    int StartCount = 0;
};

} // namespace Hearthly::Merge
