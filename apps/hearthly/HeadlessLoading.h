#pragma once

#include <cstdint>
#include <functional>

namespace Hearthly::Platform
{
class IClock;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::App
{

class GameApp;

// The launch of a headless run, up to the Play button. Frames run as fast as they go on the
// virtual clock, except while the game talks to a game server: then the clock keeps to real time,
// so the server's timeouts (its reads at launch) mean what they say on a slow machine too.
class HeadlessLoading
{
public:
    // Longer than any wait of the launch itself.
    static constexpr int64_t MaxLoadingMs = 60'000;

    // Runs frame() until the game is ready to play, at most MaxLoadingMs of the virtual clock.
    // Returns whether it is.
    static bool Run(const GameApp& app, const Platform::IClock& clock, const std::function<void()>& frame);
};

} // namespace Hearthly::Merge::App
