#pragma once

namespace Hearthly::Platform
{
class IClock;
}

namespace Hearthly::Merge::App
{

class GameApp;
class SdlShell;

// The desktop run loop: one frame per display refresh, input first, then the update, then the
// redraw, until the player closes the window.
class WindowedRunner
{
public:
    // A frame longer than this (a breakpoint, a suspended laptop) advances tweens by this much only.
    static constexpr float MaxFrameMs = 250.0f;

    WindowedRunner(GameApp& app, SdlShell& shell, const Platform::IClock& clock);
    // Returns the process exit code.
    int Run();

private:
    GameApp& _app;
    SdlShell& _shell;
    const Platform::IClock& _clock;
};

} // namespace Hearthly::Merge::App
