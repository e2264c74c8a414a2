/*
 * Drives the windowed game in one loop that polls input, advances the app by the clamped time
 * since the last frame and draws, until the app turns down an event.
 */
#include "WindowedRunner.h"

#include "GameApp.h"
#include "SdlShell.h"
#include "Platform/IClock.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace Hearthly::Merge::App
{

WindowedRunner::WindowedRunner(GameApp& app, SdlShell& shell, const Platform::IClock& clock)
    : _app(app), _shell(shell), _clock(clock)
{
}

int WindowedRunner::Run()
{
    // Declared outside the loop so that its capacity is reused from frame to frame.
    std::vector<Platform::InputEvent> events;
    int64_t last = _clock.NowMs();
    for (;;)
    {
        const uint64_t frameStart = SDL_GetTicks64();
        events.clear();
        _shell.Input().Poll(events);
        for (const auto& event : events)
        {
            if (!_app.HandleInput(event))
            {
                // Events later in the batch are dropped, and this frame is neither updated nor
                // drawn.
                return 0;
            }
        }
        const int64_t now = _clock.NowMs();
        // A clock set back gives 0 instead of a negative step, and a 400 ms gap gives 250.
        const float dt = std::clamp(static_cast<float>(now - last), 0.0f, MaxFrameMs);
        last = now;
        _app.Update(dt);

        auto& renderer = _shell.Renderer();
        renderer.BeginFrame();
        _app.Draw();
        renderer.EndFrame();

        // Without vertical sync (the software renderer) keep to about 60 frames a second instead
        // of spinning.
        const uint64_t spent = SDL_GetTicks64() - frameStart;
        // The values are unsigned, so this test also keeps the subtraction from wrapping; a 5 ms
        // frame sleeps 11 ms.
        if (renderer.IsSoftware() && spent < 16)
        {
            SDL_Delay(static_cast<Uint32>(16 - spent));
        }
    }
}

} // namespace Hearthly::Merge::App
