#pragma once

#include "Platform/Vector.h"

namespace Hearthly::Platform
{

// How a tweened value is read and written as up to three floats. Add one for
// another type to tween it.
template <typename T> struct TweenValue;

template <> struct TweenValue<float>
{
    static constexpr int Components = 1;
    static void Read(const float& v, float* out) { out[0] = v; }
    static void Write(float& v, const float* in) { v = in[0]; }
};

template <> struct TweenValue<Vector2>
{
    static constexpr int Components = 2;
    static void Read(const Vector2& v, float* out)
    {
        out[0] = v.x;
        out[1] = v.y;
    }
    static void Write(Vector2& v, const float* in) { v = {in[0], in[1]}; }
};

template <> struct TweenValue<Vector3>
{
    static constexpr int Components = 3;
    static void Read(const Vector3& v, float* out)
    {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    }
    static void Write(Vector3& v, const float* in) { v = {in[0], in[1], in[2]}; }
};

} // namespace Hearthly::Platform
