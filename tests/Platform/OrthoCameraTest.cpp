/*
 * Checks the mapping between screen pixels and world units for an orthographic camera, and the
 * vector arithmetic it is expressed in. The orthographic size is half the visible height, so
 * viewport height and size fix the scale, and the viewport width decides how much is seen
 * sideways. Conversions are tested against known points, then as a round trip over many positions
 * and zooms.
 */
#include "Platform/OrthoCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Hearthly::Platform
{
namespace
{

TEST(OrthoCameraTest, ScreenCornersShowTheVisibleRectangle)
{
    // 400 x 800 pixels, half height 10: the view is 10 wide and 20 high around (3, 4).
    const OrthoCamera camera(400, 800, 10.0f, {3.0f, 4.0f, -100.0f});
    struct Case
    {
        Vector2 screen;
        Vector3 world;
    };
    // Screen y grows downwards and world y upwards. The scale is 800 / (2 * 10) = 40 pixels per
    // unit, so the pixel 40 right of and 40 above the centre is one unit away on both axes: (4,
    // 5).
    const Case cases[] = {
        {{200, 400}, {3, 4, 0}},   // centre
        {{0, 0}, {-2, 14, 0}},     // top-left
        {{400, 800}, {8, -6, 0}},  // bottom-right
        {{0, 800}, {-2, -6, 0}},   // bottom-left
        {{240, 360}, {4, 5, 0}},   // right and up of the centre
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.screen));
        EXPECT_EQ(camera.ScreenToWorld(c.screen), c.world);
        EXPECT_EQ(camera.WorldToScreen(c.world), c.screen);
    }
    EXPECT_EQ(camera.PixelsPerUnit(), 40.0f);
    // World z does not affect the screen position, and points converted from the screen come back
    // with z 0.
    EXPECT_EQ(camera.WorldToScreen({3, 4, 55}), (Vector2{200, 400}));
}

TEST(OrthoCameraTest, ConversionsAreInverseAfterMovesAndZooms)
{
    OrthoCamera camera(540, 960);
    const Vector3 positions[] = {{0, 0, -10}, {12.5f, -7.25f, -100}, {-1000.3f, 250.7f, 0}};
    const float sizes[] = {0.5f, 5.0f, 17.3f};
    for (const Vector3& position : positions)
        for (float size : sizes)
        {
            camera.SetPosition(position);
            camera.SetOrthographicSize(size);
            // Float world coordinates carry a relative error; on screen it grows with the zoom.
            const float tolerance =
                1e-3f + 4 * std::numeric_limits<float>::epsilon() * camera.PixelsPerUnit() *
                            (std::abs(position.x) + std::abs(position.y) + 4 * size);
            // The grid runs past the 540 x 960 viewport on all sides, as the conversions must hold
            // for points off screen too.
            for (float x = -50; x <= 600; x += 37.5f)
                for (float y = -50; y <= 1000; y += 41.25f)
                {
                    const Vector2 screen{x, y};
                    const Vector2 back = camera.WorldToScreen(camera.ScreenToWorld(screen));
                    ASSERT_NEAR(back.x, x, tolerance) << size << " " << position;
                    ASSERT_NEAR(back.y, y, tolerance) << size << " " << position;
                }
        }
}

TEST(OrthoCameraTest, LargerSizeShowsMoreOfTheBoard)
{
    OrthoCamera camera(100, 100, 5.0f);
    const float before = camera.ScreenToWorld({100, 0}).x;
    camera.SetOrthographicSize(10.0f);
    EXPECT_EQ(camera.ScreenToWorld({100, 0}).x, 2 * before);
    camera.SetViewport(200, 100);
    // The height still spans 20 units, so twice the pixel width shows 40 units across, and the
    // right edge is at 20.
    EXPECT_EQ(camera.ScreenToWorld({200, 0}), (Vector3{20, 10, 0}));
}

TEST(OrthoCameraTest, DegenerateSettingsAreRaisedToUsableOnes)
{
    // A zero viewport or size would lead to a division by zero, so both are raised to a smallest
    // usable value.
    OrthoCamera camera(0, -5, 0.0f);
    EXPECT_EQ(camera.ViewportWidth(), 1);
    EXPECT_EQ(camera.ViewportHeight(), 1);
    EXPECT_EQ(camera.OrthographicSize(), OrthoCamera::MinSize);
    // NaN fails every ordered comparison, so it needs care to end at the minimum size.
    camera.SetOrthographicSize(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(camera.OrthographicSize(), OrthoCamera::MinSize);
    const Vector3 world = camera.ScreenToWorld({0, 0});
    EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y));
}

TEST(VectorTest, ArithmeticAndHelpers)
{
    const Vector3 a{1, 2, 3};
    const Vector3 b{4, 6, 3};
    EXPECT_EQ(a + b, (Vector3{5, 8, 6}));
    EXPECT_EQ(b - a, (Vector3{3, 4, 0}));
    EXPECT_EQ(-a, (Vector3{-1, -2, -3}));
    EXPECT_EQ(a * 2.0f, 2.0f * a);
    EXPECT_EQ(b / 2.0f, (Vector3{2, 3, 1.5f}));
    // The points differ by (3, 4, 0), hence a distance of exactly 5.
    EXPECT_EQ(Distance(a, b), 5.0f);
    EXPECT_EQ(Lerp(a, b, 0.5f), (Vector3{2.5f, 4, 3}));
    EXPECT_EQ(Dot(Vector2{1, 2}, Vector2{3, 4}), 11.0f);
    EXPECT_EQ(ToVector3(Vector2{1, 2}, -10), (Vector3{1, 2, -10}));
    EXPECT_EQ(ToVector2(a), (Vector2{1, 2}));
    Vector2 c{1, 1};
    c += {2, 3};
    c *= 2;
    EXPECT_EQ(c, (Vector2{6, 8}));
    EXPECT_EQ(Length(c), 10.0f);
}

} // namespace
} // namespace Hearthly::Platform
