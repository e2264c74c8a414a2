#pragma once

namespace Hearthly::Merge
{

// Where a dialog starts the flying seeds. The seeds spawner comes later; NullSeedsGate only counts.
class ISeedsGate
{
public:
    virtual ~ISeedsGate() = default;
    virtual void StartSeeds() = 0;
};

} // namespace Hearthly::Merge
