#pragma once

namespace Hearthly::Merge
{

// Makes a grant durable before the store is told: writes every record a grant touches (counters,
// untaken bonuses, granted transactions) and flushes them in one commit.
class IPurchaseCommitter
{
  public:
    virtual ~IPurchaseCommitter() = default;
    // False when the records could not be stored.
    virtual bool CommitGrant() = 0;
};

} // namespace Hearthly::Merge
