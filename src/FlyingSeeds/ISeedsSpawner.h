#pragma once

namespace Hearthly::Merge::FlyingSeeds
{

// What the story needs of the seeds: a dialog that ends with ActivateSeeds switches them on.
class ISeedsSpawner
{
public:
    virtual ~ISeedsSpawner() = default;

    // Starts the seed waves (once, however often it is called) and remembers that seeds are on, so
    // that they start with every later game.
    virtual void StartSeeds() = 0;
    virtual bool IsStarted() const = 0;
};

} // namespace Hearthly::Merge::FlyingSeeds
