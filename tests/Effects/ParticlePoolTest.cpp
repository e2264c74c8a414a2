/*
 * Drives a fixed-size particle pool through its whole cycle: particles or bursts are spawned, time
 * is stepped by hand in frames, and the outcome is read from counters, particle state or the draw
 * calls a null renderer has recorded. Bursts come from a maker that fills the pool it is handed,
 * so the pool's limits and the bursts' lifetimes are tested together. Drawing leaves time alone,
 * so a test has to step the pool before it draws to see a later moment.
 */
#include "Effects/ParticlePool.h"
#include "Effects/BurstMaker.h"
#include "Platform/NullRenderer.h"
#include "Platform/OrthoCamera.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge::Effects
{
namespace
{

using Platform::NullRenderer;
using Platform::Vector2;

// Frames of the given length until ms have passed.
void Advance(ParticlePool& pool, float ms, float frameMs = 1000.0f / 60.0f)
{
    // Whole frames only, so the time passed can overshoot ms by part of a frame: 1000 ms in 16.7
    // ms frames takes 60 steps, which is 1002 ms.
    for (float t = 0; t < ms; t += frameMs)
    {
        pool.Update(frameMs);
    }
}

// Start and end size are equal, so the size cannot change with age. Tests set speed, pull, drag or
// delay on the copy they get.
Particle Dot(float lifeMs)
{
    Particle p;
    p.LifeMs = lifeMs;
    p.StartSize = 10;
    p.EndSize = 10;
    return p;
}

TEST(ParticlePoolTest, AFullPoolDropsNewParticlesAndNeverGrows)
{
    ParticlePool pool(8);
    const size_t reserved = pool.ReservedCount();
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE(pool.Spawn(Dot(100)));
    }
    // The ninth particle finds all 8 places taken. It is refused and counted as dropped, and no
    // living particle makes way for it.
    EXPECT_FALSE(pool.Spawn(Dot(100)));
    EXPECT_EQ(pool.ActiveCount(), 8u);
    EXPECT_EQ(pool.DroppedCount(), 1u);
    // Warm: bursts again and again, more than it holds, for many frames.
    BurstMaker bursts;
    for (int round = 0; round < 200; ++round)
    {
        bursts.Merge(pool, {0, 0}, 1.0f, round % 6);
        pool.Update(16.7f);
        // An assert rather than an expect, so the first round that breaks the limit ends the test
        // instead of reporting up to 200 failures.
        ASSERT_LE(pool.ActiveCount(), pool.Capacity());
    }
    EXPECT_EQ(pool.ReservedCount(), reserved) << "the places set aside at the start are reused";
}

TEST(ParticlePoolTest, EveryBurstEndsAndFreesItsParticles)
{
    struct Case
    {
        const char* Name;
        // A plain function pointer, so the lambdas in the table must capture nothing and get the
        // maker and the pool as arguments.
        void (*Make)(BurstMaker&, ParticlePool&);
    };
    const Case cases[] = {
        {"merge",
         [](BurstMaker& b, ParticlePool& p) {
             b.Merge(p, {2, 3}, 1.0f, 4);
         }},
        {"unlock",
         [](BurstMaker& b, ParticlePool& p) {
             b.Unlock(p, {2, 3}, 1.0f);
         }},
        {"reveal",
         [](BurstMaker& b, ParticlePool& p) {
             b.Reveal(p, {2, 3}, 1.0f, {236, 240, 246, 232}, "Cloud1", 600);
         }},
        {"celebration",
         [](BurstMaker& b, ParticlePool& p) {
             b.Celebration(p, {40, 200, 460, 460}, 1.0f);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ParticlePool pool(256);
        BurstMaker bursts;
        c.Make(bursts, pool);
        const size_t spawned = pool.ActiveCount();
        // Without this an empty burst would pass every check below, since 0 particles equal 0
        // particles.
        ASSERT_GT(spawned, 0u);
        EXPECT_EQ(pool.DroppedCount(), 0u);
        Advance(pool, 150);
        EXPECT_EQ(pool.ActiveCount(), spawned) << "nothing ends within the first frames";
        // Together with the first 150 ms this gives each burst a little over 4 seconds to finish,
        // including the reveal that is made with a 600 ms wait.
        Advance(pool, 4000);
        EXPECT_TRUE(pool.IsEmpty());
        // The freed places take the next burst.
        c.Make(bursts, pool);
        EXPECT_EQ(pool.ActiveCount(), spawned);
    }
}

TEST(ParticlePoolTest, ParticlesMoveWithTheirSpeedPullAndDrag)
{
    ParticlePool pool(4);
    Particle thrown = Dot(2000);
    thrown.Velocity = {3, 0};
    pool.Spawn(thrown);
    Particle falling = Dot(2000);
    falling.Acceleration = {0, -10};
    pool.Spawn(falling);
    Particle braked = Dot(2000);
    braked.Velocity = {3, 0};
    // Damping is the share of speed left after one second: 3 x 0.1 = 0.3. The distance covered is
    // then about 1.17, well short of the 3 units without drag.
    braked.Damping = 0.1f;
    pool.Spawn(braked);
    // The same second in frames of any length ends in about the same place.
    for (const float frame : {1.0f, 16.7f, 50.0f})
    {
        ParticlePool again(4);
        again.Spawn(thrown);
        Advance(again, 1000, frame);
        EXPECT_NEAR(again.Particles()[0].Position.x, 3.0f, 0.2f) << frame;
    }
    Advance(pool, 1000);
    // Indexes follow the order of spawning. That holds here because all three live 2000 ms and
    // none has ended after one second.
    const auto& p = pool.Particles();
    EXPECT_NEAR(p[0].Position.x, 3.0f, 0.2f);
    EXPECT_LT(p[1].Position.y, -4.0f) << "pulled down: about half of 10 x 1 s squared";
    EXPECT_GT(p[1].Position.y, -6.0f);
    EXPECT_LT(p[2].Position.x, 1.6f) << "drag holds it back";
    EXPECT_NEAR(p[2].Velocity.x, 0.3f, 0.05f) << "a tenth of its speed after a second";
}

TEST(ParticlePoolTest, AWaitingParticleNeitherShowsNorMovesUntilItsDelayIsOver)
{
    ParticlePool pool(2);
    Particle late = Dot(500);
    late.DelayMs = 300;
    late.Velocity = {10, 0};
    pool.Spawn(late);
    NullRenderer renderer;
    Advance(pool, 250);
    pool.Draw(renderer, nullptr);
    EXPECT_TRUE(renderer.Calls().empty());
    // A waiting particle already takes a place in the pool and can be read there, although nothing
    // is drawn for it.
    EXPECT_FLOAT_EQ(pool.Particles()[0].Position.x, 0.0f);
    // About 350 ms in total, so the particle has been moving for roughly 50 ms since its 300 ms
    // delay ended.
    Advance(pool, 100);
    pool.Draw(renderer, nullptr);
    EXPECT_EQ(renderer.CallsOf(NullRenderer::CallKind::FillRect).size(), 1u);
    EXPECT_GT(pool.Particles()[0].Position.x, 0.0f);
}

TEST(ParticlePoolTest, BoardParticlesAreDrawnThroughTheCameraAndFadeOverTheirLife)
{
    // 10 world units across 400 pixels: 40 pixels a unit.
    Platform::OrthoCamera camera{400, 400, 5.0f, {5.0f, 5.0f, -10.0f}};
    ParticlePool pool(2);
    Particle disc;
    disc.Position = {5, 5};
    disc.StartSize = 1;
    disc.EndSize = 0.5f;
    disc.StartAlpha = 1;
    disc.EndAlpha = 0;
    disc.LifeMs = 1000;
    pool.Spawn(disc);
    NullRenderer renderer;
    pool.Draw(renderer, &camera);
    auto fills = renderer.CallsOf(NullRenderer::CallKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0].Rect.W, 40.0f);
    // The disc sits at (5, 5), the point the camera is centred on, so it lands in the middle of
    // the 400 x 400 screen.
    EXPECT_FLOAT_EQ(fills[0].Rect.CenterX(), 200.0f);
    EXPECT_FLOAT_EQ(fills[0].Rect.CenterY(), 200.0f);
    EXPECT_FLOAT_EQ(fills[0].CornerRadius, 20.0f) << "a disc";
    EXPECT_EQ(fills[0].Colour.A, 255);

    // Half of the 1000 ms life: the size is 0.75 units, or 30 pixels, and the alpha is 0.5 x 255 =
    // 127.5, which is why the check allows a difference of 1.
    pool.Update(500);
    renderer.ClearCalls();
    pool.Draw(renderer, &camera);
    fills = renderer.CallsOf(NullRenderer::CallKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0].Rect.W, 30.0f) << "half way from its start size to its end size";
    EXPECT_NEAR(fills[0].Colour.A, 128, 1);
}

TEST(ParticlePoolTest, AHeldFogPatchKeepsItsLookUntilItsWaitIsOver)
{
    ParticlePool pool(8);
    BurstMaker bursts;
    bursts.Reveal(pool, {0, 0}, 1.0f, {236, 240, 246, 232}, "Cloud2", 400);
    NullRenderer renderer;
    // Over the cell from the first frame on, at full strength, until the wave reaches it.
    for (const float at : {0.0f, 200.0f, 390.0f})
    {
        renderer.ClearCalls();
        pool.Draw(renderer, nullptr);
        const auto clouds = renderer.SpriteCalls("Cloud2");
        ASSERT_EQ(clouds.size(), 1u) << at;
        EXPECT_FLOAT_EQ(clouds[0].Sprite.Alpha, 1.0f) << at;
        EXPECT_FLOAT_EQ(clouds[0].Rect.W, 1.0f) << at;
        // Steps the age to 200, then 390, then 580 ms, so each pass draws at the age named by at,
        // and the last step carries the patch past its 400 ms wait.
        pool.Update(at == 0.0f ? 200.0f : 190.0f);
    }
    // The age is now 980 ms, 580 ms past the wait: far enough to have faded below half, but not
    // yet gone.
    pool.Update(400);
    renderer.ClearCalls();
    pool.Draw(renderer, nullptr);
    const auto clouds = renderer.SpriteCalls("Cloud2");
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_LT(clouds[0].Sprite.Alpha, 0.5f) << "fading";
    EXPECT_GT(clouds[0].Rect.W, 1.1f) << "and swelling";
}

} // namespace
} // namespace Hearthly::Merge::Effects
