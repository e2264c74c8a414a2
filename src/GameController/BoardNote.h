#pragma once

#include "Platform/Vector.h"

#include <cstdint>
#include <string>

namespace Hearthly::Platform
{
class ICamera;
class IRenderer;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

// A short line over the board that says why a move did nothing; it fades after a moment. One at a
// time: a new note takes the old one's place.
class BoardNote
{
  public:
    // How long a note shows.
    static constexpr int64_t ShowMs = 1800;

    explicit BoardNote(Platform::Scheduler& loop);
    ~BoardNote();
    BoardNote(const BoardNote&) = delete;
    BoardNote& operator=(const BoardNote&) = delete;

    // Shows the text over the world point (a cell's centre).
    void Show(std::string text, Platform::Vector3 where);
    void Hide();
    bool IsShown() const { return _shown; }
    const std::string& Text() const { return _text; }

    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const;

  private:
    Platform::Scheduler& _loop;
    std::string _text;
    Platform::Vector3 _where;
    bool _shown = false;
    uint64_t _timer = 0;
};

} // namespace Hearthly::Merge
