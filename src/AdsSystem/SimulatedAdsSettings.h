#pragma once

namespace Hearthly::Merge::Ads
{

struct SimulatedAdsSettings
{
    // How long the advertisement runs before it counts as watched, in seconds of game time.
    int Seconds = 5;
    // Every show fails at once, as an advertising network with nothing to show would.
    bool NoFill = false;
};

} // namespace Hearthly::Merge::Ads
