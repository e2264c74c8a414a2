#pragma once

#include "Platform/Vector.h"

namespace Hearthly::Merge
{

// The find marker drawn over a cell; only a position of its own.
class TutorialSelecton
{
public:
    // A returned marker waits far outside the board.
    static constexpr float ParkedHeight = 1000.0f;

    Platform::Vector3 Position{0.0f, ParkedHeight, 0.0f};
    bool IsActive = false;
};

} // namespace Hearthly::Merge
