#pragma once

#include "ScriptCommand.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Merge::App
{

// The headless harness's script: one command per line, '#' starts a comment.
//   down X Y | move X Y | up X Y     a pointer at the centre of cell (X, Y); "px" before the
//                                    numbers gives a screen point in pixels instead
//   tap X Y                          down and up on one cell (or "px" point)
//   drag X1 Y1 X2 Y2                 down, moves through the cells between, up
//   wait MS                          run frames until MS ms of game time have passed
//   cheat coins|gems|energy|xp N     add N to the counter
//   cheat house NAME LEVEL           set the house's level (-1 to 18); NAME is SheriffHouse, Storage,
//                                    FishFarm, CowFarm or ChickenCoop
//   cheat upgrade NAME SECONDS       start an upgrade of the house to its next level taking SECONDS
//   away SECONDS                     focus lost, the clock and the local date move on by SECONDS
//                                    with no frames, focus regained
//   cheat seeds 1                    switch the flying seeds on, as their dialog does
//   screenshot FILE.png              write what the window shows
//   dump FILE.json                   write the board, the player's counters, what the
//                                    interface shows, the views' clips and the seeds and stars
//                                    in the air
//   press NAME                       press an interface button by its name (hud.storage ...)
//   key back                         Esc, the phone's back key: closes the top window, or with
//                                    none open, opens the settings menu
// The whole script is read before anything runs, so a bad line stops it before it starts.
class HeadlessScript
{
public:
    // Waits longer than this are refused (a typo must not run for hours).
    static constexpr int64_t MaxWaitMs = 3600LL * 1000;
    static constexpr int64_t MaxCheat = 1'000'000'000;
    // Time away and upgrade times are capped at a year.
    static constexpr int64_t MaxAwaySeconds = 366LL * 86400;

    // nullopt and error = "<source>:<line>: <what>" for the first line it cannot read.
    static std::optional<std::vector<ScriptCommand>> Parse(std::string_view text, std::string_view source,
                                                           std::string& error);
};

} // namespace Hearthly::Merge::App
