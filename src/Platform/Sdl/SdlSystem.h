#pragma once

#include <memory>
#include <string>

namespace Hearthly::Platform
{

struct SdlSystemOptions
{
    // SDL's offscreen video driver and dummy audio driver: no display, no sound card needed.
    bool Headless = false;
};

// SDL, SDL_ttf and SDL_image started once for the application's life; stopped when destroyed.
class SdlSystem
{
  public:
    // Returns nullptr and a message for the player when SDL cannot start; without a
    // display the message says so and points to --headless.
    static std::unique_ptr<SdlSystem> Start(const SdlSystemOptions& options, std::string& error);
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;

    bool IsHeadless() const { return _headless; }
    // "x11", "wayland", "offscreen", ...
    std::string VideoDriver() const;

  private:
    explicit SdlSystem(bool headless) : _headless(headless) {}
    bool _headless;
};

} // namespace Hearthly::Platform
