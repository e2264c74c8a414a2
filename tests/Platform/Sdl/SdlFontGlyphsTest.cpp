/*
 * Checks which characters the game's text fonts can draw, by asking the opened fonts directly and
 * by running the content check over the shipped content with them.
 */
#include "Platform/Sdl/SdlFontGlyphs.h"
#include "Platform/Sdl/SdlRenderer.h"

#include "Config/ContentChecker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Hearthly::Platform
{
namespace
{

// Opens the fonts that the renderer's default options name, so these tests follow a change there.
// May return null, so callers assert before use.
std::unique_ptr<SdlFontGlyphs> GameFonts()
{
    const RendererOptions options;
    std::string error;
    auto fonts = SdlFontGlyphs::Open({options.TextFont, options.BoldFont}, error);
    EXPECT_NE(fonts, nullptr) << error;
    return fonts;
}

TEST(SdlFontGlyphsTest, TheGameFontsDrawLatinUmlautsAndCyrillicButNotEverything)
{
    auto fonts = GameFonts();
    ASSERT_NE(fonts, nullptr);
    for (char32_t c : std::u32string(U"Aaäöüß„“«»—ЖжЁё…"))
    {
        EXPECT_TRUE(fonts->HasGlyph(c)) << static_cast<unsigned>(c);
    }
    // Chinese is not in the fonts: a text in it would show boxes.
    EXPECT_FALSE(fonts->HasGlyph(U'中'));
}

TEST(SdlFontGlyphsTest, EveryCharacterOfTheShippedTablesIsDrawn)
{
    auto fonts = GameFonts();
    ASSERT_NE(fonts, nullptr);
    // Any problem the checker reports fails this test, not only a character without a glyph.
    EXPECT_THAT(Merge::Config::ContentChecker::LoadAndCheck(HEARTHLY_CONTENT_DIR, nullptr, fonts.get()),
                ::testing::IsEmpty());
}

TEST(SdlFontGlyphsTest, AFontThatCannotBeOpenedIsNamed)
{
    std::string error;
    EXPECT_EQ(SdlFontGlyphs::Open({"/nonexistent/font.ttf"}, error), nullptr);
    EXPECT_THAT(error, ::testing::HasSubstr("/nonexistent/font.ttf"));
}

} // namespace
} // namespace Hearthly::Platform
