/*
 * Turns a tween's linear progress into eased progress, with one closed formula for each curve.
 * Evaluate settles both ends first, so the formulas run strictly between 0 and 1. The bounce is
 * pieced together from four arcs in a helper.
 */
#include "Easing.h"

#include <cmath>
#include <numbers>

namespace Hearthly::Platform
{

namespace
{
// The later arcs are the first parabola shifted sideways and raised, and neighbours meet at 1: at
// t = 1/d the first gives n/(d*d) = 1, and the second starts there at 0.25 + 0.75 = 1.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
    {
        return n * t * t;
    }
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float Easing::Evaluate(Ease ease, float t)
{
    if (!(t > 0.0f))
    {
        return 0.0f; // also catches NaN
    }
    if (t >= 1.0f)
    {
        return 1.0f;
    }
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic:
    {
        if (t < 0.5f)
        {
            return 4.0f * t * t * t;
        }
        const float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine:
        return 1.0f - std::cos(t * pi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * pi * 0.5f);
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(t * pi));
    case Ease::OutBack:
    {
        constexpr float s = 1.70158f;
        const float u = t - 1.0f;
        // At t = 0.5, u is -0.5 and the result is about 1.088, already past the end; the cubic
        // then brings it back to 1.
        return 1.0f + u * u * ((s + 1.0f) * u + s);
    }
    case Ease::OutBounce:
        return OutBounce(t);
    }
    return t;
}

} // namespace Hearthly::Platform
