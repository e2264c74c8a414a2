#pragma once

namespace Hearthly::Merge
{

// Puts three chests on the board at every level rise. Nothing to call: it listens.
class IChestsGiver
{
  public:
    virtual ~IChestsGiver() = default;
};

} // namespace Hearthly::Merge
