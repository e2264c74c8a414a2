/*
 * Checks every easing curve against fixed points: 0 and 1 at the ends, clamping outside that
 * range, and exact or near values in between. AllEases drives the rules shared by all curves,
 * while a table holds the values that tell one shape from another.
 */
#include "Platform/Tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Hearthly::Platform
{
namespace
{

// A curve missing here escapes the shared start, end and clamp checks, so a new Ease value belongs
// in this list too.
const std::vector<Ease> AllEases = {Ease::Linear,  Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                                    Ease::InCubic, Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                                    Ease::OutSine, Ease::InOutSine, Ease::OutBack,    Ease::OutBounce};

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput)
{
    for (Ease ease : AllEases)
    {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 0), 0);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1), 1);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, -3), 0);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 7), 1);
        // NaN fails every ordered comparison, so an ordinary clamp can let it through; here it
        // must give 0.
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, std::nanf("")), 0);
    }
}

TEST(EasingTest, CurvesHaveTheirShape)
{
    struct Case
    {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f},      {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.5f, 0.5f},     {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1},  {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EasingTest, OutBackOvershootsBeforeSettling)
{
    float highest = 0;
    for (int i = 1; i < 100; ++i)
    {
        highest = std::max(highest, Easing::Evaluate(Ease::OutBack, i / 100.0f));
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_LT(highest, 1.15f);
}

} // namespace
} // namespace Hearthly::Platform
