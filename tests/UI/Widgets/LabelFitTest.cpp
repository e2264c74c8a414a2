/*
 * Checks how a text is made to fit a box: it keeps its size if it can, else wraps at spaces or
 * shrinks down to a floor, where it is reported as not fitting. The first two tests call the
 * fitter directly; the last one goes through a label and a button and reads the size that reached
 * the renderer.
 */
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LabelFit.h"

#include "Platform/NullRenderer.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge::Ui
{
namespace
{

// The null renderer measures half the size per character and 1.25 sizes per line.
Platform::TextStyle Sized(float size, float wrap = 0)
{
    Platform::TextStyle style;
    style.Size = size;
    // Zero asks for a single line; a positive width means the text is already wrapped.
    style.WrapWidth = wrap;
    return style;
}

TEST(LabelFitTest, ATextKeepsItsSizeWrapsOrShrinksAndIsReportedAtTheFloor)
{
    struct Case
    {
        const char* Name;
        const char* Text;
        Platform::RectF Box;
        float Wrap;
        float Size;      // expected
        bool Wrapped;    // expected
        bool Fits;       // expected
    };
    // At size 20 "Hello" is 50 wide, so a 40 wide box brings it to 16, where 5 x 8 = 40. "Hello
    // world" would be 110 wide, but two lines of 50 take 50 of the 60 pixels in height. The
    // wrapped "aa bb cc dd" needs two lines, 50 high at size 20 and 40 at size 16. The floor here
    // is 14: "Unbelievable" is still 84 wide there and the last word 112, so neither fits.
    const Case cases[] = {
        {"fits as it is", "Hello", {0, 0, 60, 30}, 0, 20, false, true},
        {"a line shrinks", "Hello", {0, 0, 40, 30}, 0, 16, false, true},
        {"a line wraps where there is room for two", "Hello world", {0, 0, 60, 60}, 0, 20, true, true},
        {"one word never wraps", "Unbelievable", {0, 0, 60, 60}, 0, 14, false, false},
        {"too big even at the floor", "Hello", {0, 0, 20, 30}, 0, 14, false, false},
        {"a wrapped text shrinks to fit its lines", "aa bb cc dd", {0, 0, 50, 40}, 50, 16, true, true},
        {"a wrapped word wider than the box overflows", "Donaudampfschiff", {0, 0, 100, 200}, 100, 14, true, false},
    };
    for (const Case& c : cases)
    {
        Platform::NullRenderer renderer;
        // A new fitter for each case, so no earlier result can play a part.
        LabelFit fit;
        const auto& result = fit.Fit(renderer, c.Text, c.Box, Sized(20, c.Wrap));
        EXPECT_FLOAT_EQ(result.Style.Size, c.Size) << c.Name;
        EXPECT_EQ(result.Style.WrapWidth > 0, c.Wrapped) << c.Name;
        EXPECT_EQ(result.Fits, c.Fits) << c.Name;
    }
}

// One fitter serves all the calls, so nothing from an earlier call may leak into a later one. "Hi"
// is 20 wide and returns to full size after the shrunken "Hello". "1000" needs size 10 for a 20
// wide box, which a floor of 0.5 x 20 just allows.
TEST(LabelFitTest, AFittedStyleFollowsTheTextAndTheColourOfEachCall)
{
    Platform::NullRenderer renderer;
    LabelFit fit;
    Platform::TextStyle style = Sized(20);
    EXPECT_FLOAT_EQ(fit.Fit(renderer, "Hello", {0, 0, 40, 30}, style).Style.Size, 16);
    style.Colour = Platform::Color::White();
    const auto& again = fit.Fit(renderer, "Hello", {0, 0, 40, 30}, style);
    EXPECT_FLOAT_EQ(again.Style.Size, 16);
    EXPECT_EQ(again.Style.Colour, Platform::Color::White());
    // A new text is fitted anew.
    EXPECT_FLOAT_EQ(fit.Fit(renderer, "Hi", {0, 0, 40, 30}, style).Style.Size, 20);
    // A lower floor lets it shrink further.
    EXPECT_TRUE(fit.Fit(renderer, "1000", {0, 0, 20, 30}, style, 0.5f).Fits);
}

TEST(LabelFitTest, LabelsAndButtonsDrawTheFittedSize)
{
    Platform::NullRenderer renderer;
    Label label("label", "Beschleunigen");
    label.FontSize = 20;
    label.Place(Anchor::TopLeft, {0, 0}, {100, 30});
    label.Layout({0, 0, 400, 400}, 1);
    label.Draw(renderer, 1);
    // Stops the test here if nothing was drawn, as the next check reads the first call.
    ASSERT_EQ(renderer.TextCalls("Beschleunigen").size(), 1u);
    // 13 characters in 100 pixels: 15 pixels, not 20.
    EXPECT_FLOAT_EQ(renderer.TextCalls("Beschleunigen")[0].Text.Size, 15);
    // At 15 the text is 97.5 wide; at 16 it would be 104.
    EXPECT_TRUE(label.Fitted(renderer).Fits);

    Button button("button", "Überspringen");
    button.FontSize = 20;
    button.Place(Anchor::TopLeft, {0, 0}, {60, 30});
    button.Layout({0, 0, 400, 400}, 1);
    button.Draw(renderer, 1);
    ASSERT_EQ(renderer.TextCalls("Überspringen").size(), 1u);
    // Twelve characters are 84 wide at the floor of 14, more than the button's 60, so the text is
    // drawn at the floor and reported as not fitting.
    EXPECT_FLOAT_EQ(renderer.TextCalls("Überspringen")[0].Text.Size, 14);
    EXPECT_FALSE(button.FittedText(renderer).Fits);
}

} // namespace
} // namespace Hearthly::Merge::Ui
