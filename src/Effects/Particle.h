#pragma once

#include "Platform/IRenderer.h"
#include "Platform/Vector.h"

#include <cstdint>
#include <string_view>

namespace Hearthly::Merge::Effects
{

// How a particle is drawn.
enum class ParticleShape : uint8_t
{
    // A filled round dot: sparks, the flash of a merge.
    Disc,
    // A ring that is only its outline: the shock wave of a merge or an unlock.
    Ring,
    // A paper strip that flutters (its width swings with Spin): the level-up's confetti.
    Confetti,
    // A picture of the atlas (Sprite): sparkles, stars.
    Sprite,
    // A rounded square of Colour with the picture on it, when there is one: fog fading away.
    Patch,
};

// One short-lived mark on the screen. Positions, speeds and sizes are in the units of the pool's
// space (world units on the board, output pixels on the interface); times in milliseconds.
struct Particle
{
    Platform::Vector2 Position;
    // Units per second.
    Platform::Vector2 Velocity;
    // Added to the velocity every second (negative pulls down on the board, whose y grows upward).
    Platform::Vector2 Acceleration;
    // The fraction of its speed a particle keeps after one second (1: no drag).
    float Damping = 1.0f;
    float LifeMs = 500.0f;
    float AgeMs = 0.0f;
    // Waits unseen for this long before its life starts.
    float DelayMs = 0.0f;
    float StartSize = 1.0f;
    float EndSize = 0.0f;
    Platform::Color Colour = Platform::Color::White();
    float StartAlpha = 1.0f;
    float EndAlpha = 0.0f;
    // The share of its life a particle keeps its start size and alpha before it changes (a fog
    // patch that stays until the reveal's wave reaches it).
    float HoldFraction = 0.0f;
    // Degrees; Spin in degrees per second (a confetti strip's flutter).
    float Rotation = 0.0f;
    float Spin = 0.0f;
    ParticleShape Shape = ParticleShape::Disc;
    // The atlas picture of Sprite and Patch shapes. Must outlive the particle: a name from the
    // configuration or a literal, never a temporary string.
    std::string_view Picture;

    // 0 at birth, 1 at the end of its life.
    float Progress() const
    {
        const float t = LifeMs > 0.0f ? (AgeMs - DelayMs) / LifeMs : 1.0f;
        return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    // The progress of size and alpha: held at 0 for the hold's share of the life.
    float Change() const
    {
        const float t = Progress();
        if (HoldFraction <= 0.0f)
        {
            return t;
        }
        return HoldFraction >= 1.0f || t <= HoldFraction ? 0.0f : (t - HoldFraction) / (1.0f - HoldFraction);
    }
    bool IsWaiting() const { return AgeMs < DelayMs; }
    bool IsOver() const { return AgeMs >= DelayMs + LifeMs; }
};

} // namespace Hearthly::Merge::Effects
