#include "SdlShell.h"

#include "Config/SpriteDefinitions.h"
#include "Platform/ILog.h"

#include <SDL.h>

#include <cstdlib>

namespace Hearthly::Merge::App
{

std::unique_ptr<SdlShell> SdlShell::Start(bool headless, const Config::SpriteDefinitions& sprites,
                                          Platform::ILog& log, std::string& error, int width, int height)
{
    if (headless)
    {
        // No display needed: SDL's offscreen video and silent audio, chosen before SDL starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The offscreen window's pixels stay in memory: without this SDL would present them
        // through an emulated OpenGL texture, which costs more than drawing the frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    std::unique_ptr<SdlShell> shell(new SdlShell());
    shell->_system = Platform::SdlSystem::Start(Platform::SdlSystemOptions{.Headless = headless}, error);
    if (!shell->_system)
    {
        return nullptr;
    }
    const std::string driver = shell->_system->VideoDriver();
    if (!headless && (driver == "offscreen" || driver == "dummy"))
    {
        // SDL falls back to drawing into memory when it finds no display: the player would see nothing.
        error = "No display was found (SDL could only start its " + driver +
                " video driver), so the game window cannot open. To run without a display, start the game with "
                "--headless --script FILE.";
        return nullptr;
    }
    log.Info("Video driver " + driver);
    Platform::WindowOptions windowOptions;
    windowOptions.Width = width;
    windowOptions.Height = height;
    shell->_window = Platform::SdlWindow::Create(windowOptions, error);
    if (!shell->_window)
    {
        return nullptr;
    }
    Platform::RendererOptions rendererOptions;
    shell->_renderer = Platform::SdlRenderer::Create(*shell->_window, rendererOptions, error);
    if (!shell->_renderer)
    {
        return nullptr;
    }
    // A picture that cannot be drawn gets a visible stand-in; the game still runs.
    for (const auto& problem : shell->_renderer->LoadSprites(sprites.Pictures()))
    {
        log.Error(problem);
    }
    shell->_input = std::make_unique<Platform::SdlInput>(shell->_window->Handle());
    shell->_input->RefreshSizes();
    shell->_audio = std::make_unique<Platform::SdlAudio>(log);
    return shell;
}

SdlShell::~SdlShell()
{
    _audio.reset();
    _input.reset();
    _renderer.reset();
    _window.reset();
    _system.reset();
}

} // namespace Hearthly::Merge::App
