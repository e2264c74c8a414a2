#pragma once

#include <string>

namespace Hearthly::Platform
{

// The browser page around the game, as the game's C++ sees it: the page's script (web/) does the
// work. Frames come from the browser's animation frames; the save folder lives in IndexedDB and is
// written there only when asked; the page shows what the game cannot say in its own window.
class WebPage
{
public:
    using Frame = void (*)(void*);

    // Calls frame(argument) once per animation frame from now on; returns at once.
    static void RunFrames(Frame frame, void* argument);
    // Writes the save folder to IndexedDB (after a save point; later if a write is under way).
    static void SyncSaves();
    // The game's start-up state for the page: 1 the Play button is up, 2 the board is played.
    static void ReportState(int state);
    // How long a frame's update and drawing took, for the page's frame-time figures.
    static void ReportFrame(double milliseconds);
    // The game cannot start: the page says why instead of a blank canvas.
    static void Fail(const std::string& message);
    // Milliseconds from the page's start, sub-millisecond.
    static double NowMs();
};

} // namespace Hearthly::Platform
