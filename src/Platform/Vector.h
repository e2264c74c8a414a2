/*
 * Provides small float vectors and the arithmetic on them as free functions. The compound
 * operators are built from the binary ones, and Distance and Length both come down to Dot, so a
 * change to a basic operator reaches everything built on it. Results follow ordinary float rules,
 * with no tolerance or range handling.
 */
#pragma once

#include <cmath>
#include <iosfwd>

namespace Hearthly::Platform
{

// World-space vectors. Plain aggregates: Vector2{1, 2}, Vector3{.x = 1}.
struct Vector2
{
    float x = 0;
    float y = 0;

    // Compares exactly, component by component: computed values that differ in the last bit are
    // unequal, and a NaN component makes a vector unequal to itself.
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3
{
    float x = 0;
    float y = 0;
    float z = 0;

    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float k) { return {a.x * k, a.y * k}; }
constexpr Vector2 operator*(float k, Vector2 a) { return a * k; }
constexpr Vector2 operator/(Vector2 a, float k) { return {a.x / k, a.y / k}; }
// Returns the left operand itself, so calls can be chained as with built-in types.
constexpr Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
constexpr Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
constexpr Vector2& operator*=(Vector2& a, float k) { return a = a * k; }

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
constexpr Vector3 operator*(float k, Vector3 a) { return a * k; }
constexpr Vector3 operator/(Vector3 a, float k) { return {a.x / k, a.y / k, a.z / k}; }
constexpr Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
constexpr Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
constexpr Vector3& operator*=(Vector3& a, float k) { return a = a * k; }

constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Not constexpr, because std::sqrt is not in C++20. Vector2{3, 4} gives sqrt(9 + 16) = 5.
inline float Length(Vector2 a) { return std::sqrt(Dot(a, a)); }
inline float Length(Vector3 a) { return std::sqrt(Dot(a, a)); }
inline float Distance(Vector2 a, Vector2 b) { return Length(a - b); }
inline float Distance(Vector3 a, Vector3 b) { return Length(a - b); }

// Unclamped linear interpolation: t = 0 gives a, t = 1 gives b.
constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
// With a.x = 0, b.x = 10 and t = 1.5 the result has x = 15, beyond b.
constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

// Drops z, so ToVector3(ToVector2(a)) restores a only when a.z is 0.
constexpr Vector2 ToVector2(Vector3 a) { return {a.x, a.y}; }
constexpr Vector3 ToVector3(Vector2 a, float z = 0) { return {a.x, a.y, z}; }

// Readable values in test failures.
std::ostream& operator<<(std::ostream& out, const Vector2& v);
std::ostream& operator<<(std::ostream& out, const Vector3& v);

} // namespace Hearthly::Platform
