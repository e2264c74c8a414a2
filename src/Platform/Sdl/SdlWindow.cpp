/*
 * Opens one SDL window, shrunk to fit the first display where needed, and owns it until
 * destruction. SDL's video part must already be running, since Create asks for the current driver
 * and the display bounds before it makes the window.
 */
#include "Platform/Sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace Hearthly::Platform
{

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string& error)
{
    int width = std::max(1, options.Width);
    int height = std::max(1, options.Height);
    const char* driver = SDL_GetCurrentVideoDriver();
    // The offscreen driver has no real screen to fit, so there the requested size is kept as it
    // is.
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    SDL_Rect usable;
    if (!offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0)
    {
        // Keep the phone's shape on a short screen: scale down, never crop.
        const double fit = std::min({1.0, 0.95 * usable.w / width, 0.92 * usable.h / height});
        // One factor for both sides keeps the shape. With 540 x 960 on a usable area of 1366 x 728
        // the height decides: 0.92 * 728 / 960 = 0.698, which gives 376 x 669.
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Resizable)
    {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    SDL_Window* window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window)
    {
        error = std::string("Could not open the game window (") + SDL_GetError() + ").";
        if (!offscreen)
        {
            error += " To run without a display, start the game with --headless.";
        }
        return nullptr;
    }
    // Half the default 540 x 960, so the smallest window has the same shape.
    SDL_SetWindowMinimumSize(window, 270, 480);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window));
}

SdlWindow::~SdlWindow()
{
    SDL_DestroyWindow(_window);
}

int SdlWindow::Width() const
{
    int w = 0;
    SDL_GetWindowSize(_window, &w, nullptr);
    return w;
}

int SdlWindow::Height() const
{
    int h = 0;
    SDL_GetWindowSize(_window, nullptr, &h);
    return h;
}

void SdlWindow::SetTitle(const std::string& title)
{
    SDL_SetWindowTitle(_window, title.c_str());
}

} // namespace Hearthly::Platform
