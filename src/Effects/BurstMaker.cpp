/*
 * Builds the particles of four effects and hands them to a pool owned by the caller. Each method
 * fills in Particle values, spawns them and keeps nothing but the state of the random generator,
 * so motion, fading and drawing happen elsewhere. Merge, Unlock and Reveal scale everything by the
 * cell's side, while Celebration takes places from a card and sizes and speeds from a scale
 * factor. The three cell effects spawn their large shapes before the small sparks and sparkles.
 */
#include "Effects/BurstMaker.h"

#include "Effects/Particle.h"
#include "Effects/ParticlePool.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge::Effects
{

namespace
{

constexpr float Pi = 3.14159265f;

constexpr Platform::Color Sparks[] = {
    {255, 214, 64, 255},  {255, 246, 196, 255}, {255, 170, 40, 255},
    {255, 255, 255, 255}, {255, 140, 170, 255},
};
constexpr Platform::Color Cool[] = {
    {255, 255, 255, 255},
    {190, 232, 255, 255},
    {255, 236, 150, 255},
    {170, 240, 200, 255},
};
constexpr Platform::Color Paper[] = {
    {239, 83, 80, 255},  {255, 193, 7, 255},   {102, 187, 106, 255}, {66, 165, 245, 255},
    {171, 71, 188, 255}, {255, 128, 171, 255}, {38, 198, 218, 255},  {255, 138, 40, 255},
};

} // namespace

BurstMaker::BurstMaker(uint32_t seed) : _random(seed)
{
}

// Maps the generator's 0 to 1 onto the range: 0.5 between 2.6 and 4.4 gives 3.5. Each call
// advances the shared generator, so an added or reordered draw changes all later values for the
// same seed.
float BurstMaker::Between(float low, float high)
{
    return low + (high - low) * _random.Value01();
}

// A unit vector at a random angle, so callers set distance and speed purely by the factor they
// multiply it with.
Platform::Vector2 BurstMaker::Direction()
{
    const float angle = Between(0.0f, 2.0f * Pi);
    return {std::cos(angle), std::sin(angle)};
}

Platform::Color BurstMaker::Pick(const Platform::Color* colours, int count)
{
    // Relies on Range leaving out its upper bound; an index equal to count would read past the
    // array.
    return colours[_random.Range(0, count)];
}

// One merge costs 19 to 31 particles: flash, ring, 14 to 26 sparks and three sparkles. Keep the
// pool's fixed capacity in mind when raising these counts.
void BurstMaker::Merge(ParticlePool& pool, Platform::Vector2 centre, float cell, int32_t level)
{
    Particle flash;
    flash.Position = centre;
    flash.Shape = ParticleShape::Disc;
    flash.Colour = {255, 255, 236, 255};
    flash.StartSize = cell * 0.7f;
    flash.EndSize = cell * 1.5f;
    flash.StartAlpha = 0.95f;
    flash.LifeMs = 300.0f;
    pool.Spawn(flash);

    // Grows wider than the flash and lives 160 ms longer, so it is still seen spreading after the
    // flash has gone.
    Particle ring;
    ring.Position = centre;
    ring.Shape = ParticleShape::Ring;
    ring.Colour = {255, 206, 60, 255};
    ring.StartSize = cell * 0.7f;
    ring.EndSize = cell * 2.4f;
    ring.StartAlpha = 1.0f;
    ring.LifeMs = 460.0f;
    pool.Spawn(ring);

    // Higher levels burst richer, up to a limit: level 3 gives 20 sparks, level 6 and above 26.
    // The clamp also keeps a negative level from reducing the base of 14.
    const int sparks = 14 + 2 * std::clamp(level, 0, 6);
    for (int i = 0; i < sparks; ++i)
    {
        Particle spark;
        // The same direction sets both the offset and the velocity, so sparks start on a small
        // circle and fly straight outwards from it.
        const Platform::Vector2 way = Direction();
        spark.Position = centre + way * (cell * 0.25f);
        spark.Velocity = way * (cell * Between(2.6f, 4.4f));
        // Pulls along negative y. Board effects have the opposite y sense to Celebration, where
        // the pull is positive.
        spark.Acceleration = {0.0f, -cell * 3.0f};
        spark.Damping = 0.12f;
        spark.Shape = ParticleShape::Disc;
        spark.Colour = Pick(Sparks, static_cast<int>(std::size(Sparks)));
        spark.StartSize = cell * Between(0.12f, 0.2f);
        spark.EndSize = cell * 0.04f;
        spark.StartAlpha = 1.0f;
        spark.EndAlpha = 0.3f;
        spark.LifeMs = Between(450.0f, 700.0f);
        pool.Spawn(spark);
    }
    for (int i = 0; i < 3; ++i)
    {
        Particle sparkle;
        const Platform::Vector2 way = Direction();
        sparkle.Position = centre + way * (cell * Between(0.3f, 0.5f));
        // Unlike the sparks, these use the random direction only for their place and then drift
        // along y.
        sparkle.Velocity = {0.0f, cell * 0.4f};
        sparkle.Shape = ParticleShape::Sprite;
        sparkle.Picture = SparklePicture;
        sparkle.StartSize = cell * 0.55f;
        sparkle.EndSize = cell * 0.2f;
        sparkle.StartAlpha = 1.0f;
        sparkle.EndAlpha = 0.0f;
        sparkle.DelayMs = Between(30.0f, 140.0f);
        sparkle.LifeMs = 500.0f;
        pool.Spawn(sparkle);
    }
}

// Calmer than a merge: 16 particles whatever the item, with slower sparks and cool colours.
void BurstMaker::Unlock(ParticlePool& pool, Platform::Vector2 centre, float cell)
{
    Particle shine;
    shine.Position = centre;
    shine.Shape = ParticleShape::Patch;
    shine.Colour = {255, 255, 240, 255};
    shine.StartSize = cell * 0.95f;
    shine.EndSize = cell * 1.15f;
    shine.StartAlpha = 0.75f;
    shine.LifeMs = 420.0f;
    pool.Spawn(shine);

    Particle ring;
    ring.Position = centre;
    ring.Shape = ParticleShape::Ring;
    ring.Colour = {255, 255, 255, 255};
    ring.StartSize = cell * 0.7f;
    ring.EndSize = cell * 2.0f;
    ring.LifeMs = 520.0f;
    pool.Spawn(ring);

    for (int i = 0; i < 10; ++i)
    {
        Particle spark;
        const Platform::Vector2 way = Direction();
        spark.Position = centre + way * (cell * 0.3f);
        spark.Velocity = way * (cell * Between(1.2f, 2.4f));
        // Positive here, against the negative pull in Merge, so these sparks drift the way the
        // sparkles move.
        spark.Acceleration = {0.0f, cell * 0.6f};
        spark.Damping = 0.08f;
        spark.Shape = ParticleShape::Disc;
        spark.Colour = Pick(Cool, static_cast<int>(std::size(Cool)));
        spark.StartSize = cell * Between(0.07f, 0.13f);
        spark.EndSize = cell * 0.02f;
        spark.LifeMs = Between(480.0f, 760.0f);
        pool.Spawn(spark);
    }
    for (int i = 0; i < 4; ++i)
    {
        Particle sparkle;
        sparkle.Position = centre + Platform::Vector2{Between(-0.4f, 0.4f), Between(-0.4f, 0.4f)} * cell;
        sparkle.Velocity = {0.0f, cell * 0.45f};
        sparkle.Shape = ParticleShape::Sprite;
        sparkle.Picture = SparklePicture;
        sparkle.StartSize = cell * Between(0.3f, 0.45f);
        sparkle.EndSize = cell * 0.1f;
        // Starts the four at 0, 80, 160 and 240 ms, so they twinkle one after another.
        sparkle.DelayMs = 80.0f * static_cast<float>(i);
        sparkle.LifeMs = 520.0f;
        pool.Spawn(sparkle);
    }
}

// Only four particles a cell, because a level-up can reveal many cells in one call of the board's
// comparison.
void BurstMaker::Reveal(ParticlePool& pool, Platform::Vector2 centre, float cell, Platform::Color fog,
                        std::string_view cloud, float delayMs)
{
    constexpr float FadeMs = 650.0f;
    // A negative delay counts as none. This also keeps the patch's life at 650 ms or more, so the
    // division for its hold never meets zero.
    const float wait = std::max(delayMs, 0.0f);

    // The fog itself: seen at once over the cell it covered, gone when its fade ends.
    Particle patch;
    patch.Position = centre;
    patch.Shape = ParticleShape::Patch;
    patch.Colour = fog;
    patch.Picture = cloud;
    patch.StartSize = cell;
    patch.EndSize = cell * 1.35f;
    patch.StartAlpha = 1.0f;
    patch.LifeMs = wait + FadeMs;
    // The wait is part of the patch's life rather than a delay, because the fog has to stay
    // visible until its turn. With a wait of 795 ms the life is 1445 ms and the hold about 0.55 of
    // it.
    patch.HoldFraction = wait / patch.LifeMs;
    pool.Spawn(patch);

    for (int i = 0; i < 2; ++i)
    {
        Particle puff;
        const Platform::Vector2 way = Direction();
        puff.Position = centre + way * (cell * 0.15f);
        puff.Velocity = way * (cell * Between(0.5f, 0.9f)) + Platform::Vector2{0.0f, cell * 0.3f};
        puff.Damping = 0.3f;
        puff.Shape = ParticleShape::Disc;
        puff.Colour = {255, 255, 255, 255};
        puff.StartSize = cell * 0.5f;
        puff.EndSize = cell * 1.0f;
        puff.StartAlpha = 0.55f;
        // The puffs do use a delay: they belong to the moment the patch stops holding and starts
        // to fade.
        puff.DelayMs = wait;
        puff.LifeMs = Between(600.0f, 800.0f);
        pool.Spawn(puff);
    }
    Particle sparkle;
    sparkle.Position = centre + Platform::Vector2{Between(-0.25f, 0.25f), Between(-0.25f, 0.25f)} * cell;
    sparkle.Velocity = {0.0f, cell * 0.3f};
    sparkle.Shape = ParticleShape::Sprite;
    sparkle.Picture = SparklePicture;
    sparkle.StartSize = cell * 0.5f;
    sparkle.EndSize = cell * 0.15f;
    // Comes 227.5 ms into the fade, when the cell beneath begins to show.
    sparkle.DelayMs = wait + FadeMs * 0.35f;
    sparkle.LifeMs = 520.0f;
    pool.Spawn(sparkle);
}

// Spawns 94 particles. The card and the scale must belong to the same coordinate space, since
// positions come from one and speeds and sizes from the other.
void BurstMaker::Celebration(ParticlePool& pool, const Platform::RectF& card, float scale)
{
    // Thrown from behind the card's upper half, up and out to both sides.
    for (int i = 0; i < 80; ++i)
    {
        Particle paper;
        // Even pieces go left and odd ones right, which gives 40 on each side.
        const bool left = i % 2 == 0;
        paper.Position = {left ? card.X + card.W * Between(0.05f, 0.4f)
                               : card.Right() - card.W * Between(0.05f, 0.4f),
                          card.Y + card.H * Between(0.1f, 0.45f)};
        // Here y grows downwards from the card's top, so the negative speed throws the paper up
        // and the positive acceleration below brings it back.
        paper.Velocity = {(left ? -1.0f : 1.0f) * scale * Between(120.0f, 620.0f),
                          -scale * Between(700.0f, 1350.0f)};
        paper.Acceleration = {0.0f, scale * 1100.0f};
        paper.Damping = 0.2f;
        paper.Shape = ParticleShape::Confetti;
        paper.Colour = Pick(Paper, static_cast<int>(std::size(Paper)));
        paper.StartSize = scale * Between(16.0f, 24.0f);
        // Derived from the random start size, so it has to be set after it.
        paper.EndSize = paper.StartSize * 0.85f;
        paper.StartAlpha = 1.0f;
        paper.HoldFraction = 0.75f;
        paper.Rotation = Between(0.0f, 180.0f);
        // Every third piece spins the other way. Three does not line up with the left and right
        // alternation, so both sides get both spins.
        paper.Spin = Between(300.0f, 760.0f) * (i % 3 == 0 ? -1.0f : 1.0f);
        paper.DelayMs = Between(0.0f, 280.0f);
        paper.LifeMs = Between(2200.0f, 3200.0f);
        pool.Spawn(paper);
    }
    const Platform::Vector2 middle{card.CenterX(), card.Y + card.H * 0.3f};
    for (int i = 0; i < 14; ++i)
    {
        Particle sparkle;
        // Spaces the sparkles evenly, about 0.449 radians apart. Two neighbours can close in by at
        // most 0.3, so the jitter breaks the regular look without letting them swap places.
        const float angle = 2.0f * Pi * static_cast<float>(i) / 14.0f + Between(-0.15f, 0.15f);
        const Platform::Vector2 way{std::cos(angle), std::sin(angle)};
        sparkle.Position = middle + way * (scale * 60.0f);
        sparkle.Velocity = way * (scale * Between(420.0f, 640.0f));
        sparkle.Damping = 0.05f;
        sparkle.Shape = ParticleShape::Sprite;
        sparkle.Picture = SparklePicture;
        sparkle.StartSize = scale * Between(34.0f, 48.0f);
        sparkle.EndSize = scale * 12.0f;
        sparkle.DelayMs = 120.0f;
        sparkle.LifeMs = Between(800.0f, 1100.0f);
        pool.Spawn(sparkle);
    }
}

} // namespace Hearthly::Merge::Effects
