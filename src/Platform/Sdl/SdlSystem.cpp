/*
 * Brings up SDL video and events, then SDL_ttf, then SDL_image, and hands back an object whose
 * destructor takes them down in reverse. When a later step fails, the ones that already succeeded
 * are undone first, so the caller gets either a running system or nullptr with a message. Headless
 * mode differs only in the driver hints, which must be set before SDL_Init because that call picks
 * the driver.
 */
#include "Platform/Sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>

namespace Hearthly::Platform
{

namespace
{
// An empty variable counts as not set, the same as a missing one.
bool NoDisplayVariables()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (!x11 || !*x11) && (!wayland || !*wayland);
}
} // namespace

std::unique_ptr<SdlSystem> SdlSystem::Start(const SdlSystemOptions& options, std::string& error)
{
    if (options.Headless)
    {
        // Override priority wins even over an SDL_VIDEODRIVER set in the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    // Smooth scaling of item pictures; the software renderer ignores it where it would cost.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        error = std::string("Could not start the display (") + SDL_GetError() + ").";
        if (!options.Headless)
        {
            error += NoDisplayVariables() ? " No display was found (DISPLAY and WAYLAND_DISPLAY are not set)."
                                          : "";
            error += " To run without a display, start the game with --headless.";
        }
        return nullptr;
    }
    if (TTF_Init() != 0)
    {
        error = std::string("Could not start the font renderer (") + TTF_GetError() + ").";
        SDL_Quit();
        return nullptr;
    }
    // IMG_Init returns the formats that are ready as bits, not an error code, so the PNG bit
    // itself is tested.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    {
        error = std::string("Could not start the PNG writer (") + IMG_GetError() + ").";
        TTF_Quit();
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlSystem>(new SdlSystem(options.Headless));
}

SdlSystem::~SdlSystem()
{
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

std::string SdlSystem::VideoDriver() const
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

} // namespace Hearthly::Platform
