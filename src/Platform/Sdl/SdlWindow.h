#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace Hearthly::Platform
{

struct WindowOptions
{
    std::string Title = "Hearthly Merge";
    // Window size in points; portrait like a phone. A screen too small for it gets a
    // smaller window of the same shape.
    int Width = 540;
    int Height = 960;
    bool Resizable = true;
};

// The game window. High-DPI aware: the renderer draws in the window's full pixel
// resolution, which may be larger than its size in points.
class SdlWindow
{
  public:
    // Returns nullptr and a message for the player when no window can be opened.
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return _window; }
    // Size in points (the unit of mouse coordinates).
    int Width() const;
    int Height() const;
    void SetTitle(const std::string& title);

  private:
    explicit SdlWindow(SDL_Window* window) : _window(window) {}
    SDL_Window* _window;
};

} // namespace Hearthly::Platform
