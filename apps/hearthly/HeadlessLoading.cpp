/*
 * Drives frames until the game is ready or the virtual time runs out, which needs frame() to move
 * the clock.
 */
#include "HeadlessLoading.h"

#include "GameApp.h"
#include "Platform/IClock.h"

#include <chrono>
#include <thread>

namespace Hearthly::Merge::App
{

bool HeadlessLoading::Run(const GameApp& app, const Platform::IClock& clock, const std::function<void()>& frame)
{
    const int64_t startMs = clock.NowMs();
    const auto realStart = std::chrono::steady_clock::now();
    const bool realTime = app.HasGameServer();
    while (!app.IsReadyToPlay() && clock.NowMs() - startMs < MaxLoadingMs)
    {
        frame();
        // Counting from the start keeps one slow frame from delaying the later ones.
        if (realTime)
            std::this_thread::sleep_until(realStart + std::chrono::milliseconds(clock.NowMs() - startMs));
    }
    return app.IsReadyToPlay();
}

} // namespace Hearthly::Merge::App
