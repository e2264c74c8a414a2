#pragma once

namespace Hearthly::Merge::Ui
{

// Whether the device holds saves of an earlier version of the game (not this version's own).
class IPreviousInstalledVersions
{
  public:
    virtual ~IPreviousInstalledVersions() = default;
    virtual bool HasEarlierVersions() const = 0;
};

} // namespace Hearthly::Merge::Ui
