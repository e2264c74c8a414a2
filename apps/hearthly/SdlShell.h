#pragma once

#include "Platform/Sdl/SdlAudio.h"
#include "Platform/Sdl/SdlInput.h"
#include "Platform/Sdl/SdlRenderer.h"
#include "Platform/Sdl/SdlSystem.h"
#include "Platform/Sdl/SdlWindow.h"

#include <memory>
#include <string>

namespace Hearthly::Merge::Config
{
class SpriteDefinitions;
}

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge::App
{

// SDL started for the game: the portrait window (offscreen when headless), the renderer with the
// item pictures rendered once into its atlas, the input translator and the audio player.
class SdlShell
{
public:
    static constexpr int WindowWidth = 540;
    static constexpr int WindowHeight = 960;

    // nullptr and a message for the player when SDL, the window or the renderer cannot start.
    // The window is width x height pixels (the portrait default when not given).
    static std::unique_ptr<SdlShell> Start(bool headless, const Config::SpriteDefinitions& sprites,
                                           Platform::ILog& log, std::string& error, int width = WindowWidth,
                                           int height = WindowHeight);
    ~SdlShell();
    SdlShell(const SdlShell&) = delete;
    SdlShell& operator=(const SdlShell&) = delete;

    Platform::SdlWindow& Window() { return *_window; }
    Platform::SdlRenderer& Renderer() { return *_renderer; }
    Platform::SdlInput& Input() { return *_input; }
    // Silent (and saying so once in the log) where no audio device opens.
    Platform::SdlAudio& Audio() { return *_audio; }
    bool IsHeadless() const { return _system->IsHeadless(); }

private:
    SdlShell() = default;

    // Declared in start order; destroyed the other way round.
    std::unique_ptr<Platform::SdlSystem> _system;
    std::unique_ptr<Platform::SdlWindow> _window;
    std::unique_ptr<Platform::SdlRenderer> _renderer;
    std::unique_ptr<Platform::SdlInput> _input;
    std::unique_ptr<Platform::SdlAudio> _audio;
};

} // namespace Hearthly::Merge::App
