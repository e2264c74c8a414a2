#pragma once

namespace Hearthly::Platform
{

// Easing curves: how a tween's progress (0..1 of its time) maps to its value.
enum class Ease
{
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,   // overshoots the end a little, then settles
    OutBounce, // bounces on the end like a dropped ball
};

// Restart jumps back to the start for each loop; Yoyo plays every other loop backwards.
enum class LoopType
{
    Restart,
    Yoyo,
};

} // namespace Hearthly::Platform
