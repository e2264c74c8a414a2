#pragma once

#include "Platform/Vector.h"

#include <cstdint>
#include <string>

namespace Hearthly::Merge::App
{

// One line of a headless script.
struct ScriptCommand
{
    enum class Kind
    {
        Down,
        Move,
        Up,
        Tap,
        Drag,
        Wait,
        Cheat,
        Screenshot,
        Dump,
        Press,
        // cheat house NAME LEVEL; cheat upgrade NAME SECONDS
        CheatHouse,
        CheatUpgrade,
        // away SECONDS
        Away,
        // key back: Esc, the phone's back key
        Key,
    };

    enum class Counter
    {
        Coins,
        Gems,
        Energy,
        Xp,
        // Switches the flying seeds on, as their dialog does.
        Seeds,
    };

    Kind What = Kind::Wait;
    // The line in the script, counted from 1.
    int Line = 0;
    // Pointer commands: cells (column, row) of the board, or screen pixels when Pixels is set.
    bool Pixels = false;
    Platform::Vector2 From;
    Platform::Vector2 To;  // drag only
    // wait: game milliseconds; cheat: the amount added; cheat house: the level; cheat upgrade and
    // away: seconds.
    int64_t Amount = 0;
    Counter Which = Counter::Coins;
    // screenshot and dump: the file; press: the button's name; cheat house and upgrade: the house;
    // key: the key's name.
    std::string Path;
};

} // namespace Hearthly::Merge::App
