/*
 * Checks that emoji taken from a pre-rendered sheet match those drawn from the font. Make renders
 * the glyphs into a picture and writes an ".index" text beside it, Load reads the two back, and
 * EmojiAtlas composes items from either source, depending on the path it is given. SDL is started
 * once for the suite, while each test writes its sheet into a directory of its own.
 */
#include "Platform/Sdl/EmojiAtlas.h"
#include "Platform/Sdl/EmojiSheet.h"
#include "Platform/Sdl/SdlSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Hearthly::Platform;

namespace
{
// The tests render with the system's own fonts, so both files have to be installed at these paths.
const std::string EmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
const std::string BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::string House = "\xF0\x9F\x8F\xA1"; // U+1F3E1
const std::string Cloud = "\xE2\x98\x81";     // U+2601
const std::string Apple = "\xF0\x9F\x8D\x8E"; // U+1F34E

// Every item carries a badge, so the comparison covers more than the bare glyph.
PictureLook Sprite(const std::string& name, const std::string& glyph)
{
    PictureLook sprite;
    sprite.Name = name;
    sprite.Glyph = glyph;
    sprite.Badge = "2";
    return sprite;
}

// Compares row by row, because the pitch may be wider than the pixels and the padding holds no
// picture. It counts four bytes per pixel, so both surfaces must be 32-bit.
bool SamePixels(const SDL_Surface* a, const SDL_Surface* b)
{
    if (a->w != b->w || a->h != b->h)
        return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<const uint8_t*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}
} // namespace

// The browser build draws its items from the pre-rendered sheet: they must come out as the
// desktop draws them from the font.
class EmojiSheetTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // Has to be set before SDL starts, which is when the driver is chosen.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        // A plain pointer, so that TearDownTestSuite decides when SDL stops rather than the
        // destruction of statics at exit.
        system = SdlSystem::Start({.Headless = true}, error).release();
        ASSERT_NE(system, nullptr) << error;
    }
    static void TearDownTestSuite()
    {
        delete system;
        system = nullptr;
    }
    void SetUp() override
    {
        // The test name and process id keep runs at the same time out of each other's files.
        directory = std::filesystem::temp_directory_path() /
                    ("hearthly-emoji-sheet-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        picture = (directory / "emoji-sheet.png").string();
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    static SdlSystem* system;
    std::filesystem::path directory;
    std::string picture;
};
SdlSystem* EmojiSheetTest::system = nullptr;

TEST_F(EmojiSheetTest, ItemsFromTheSheetAreTheItemsFromTheFont)
{
    std::vector<std::string> problems;
    ASSERT_TRUE(EmojiSheet::Make(EmojiFont, {House, Cloud, House}, picture, problems));
    EXPECT_TRUE(problems.empty());
    std::string error;
    auto sheet = EmojiSheet::Load(picture, error);
    ASSERT_NE(sheet, nullptr) << error;
    EXPECT_EQ(sheet->Count(), 2u) << "a glyph used twice is rendered once";

    // Both atlases get null as first argument: Compose gives back a surface in memory, which is
    // all this test reads.
    EmojiAtlas fromFont(nullptr, EmojiFont, BoldFont);
    EmojiAtlas fromSheet(nullptr, picture, BoldFont);
    for (const auto& glyph : {House, Cloud})
    {
        std::string fontProblem;
        std::string sheetProblem;
        auto a = fromFont.Compose(Sprite("a", glyph), fontProblem);
        auto b = fromSheet.Compose(Sprite("a", glyph), sheetProblem);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(fontProblem, "");
        EXPECT_EQ(sheetProblem, "");
        EXPECT_TRUE(SamePixels(a.get(), b.get())) << EmojiSheet::Key(glyph);
    }
}

TEST_F(EmojiSheetTest, AGlyphMissingFromTheSheetIsNamedAndStoodIn)
{
    std::vector<std::string> problems;
    ASSERT_TRUE(EmojiSheet::Make(EmojiFont, {House}, picture, problems));
    EmojiAtlas atlas(nullptr, picture, BoldFont);
    std::string problem;
    auto cell = atlas.Compose(Sprite("apple", Apple), problem);
    ASSERT_NE(cell, nullptr) << "the item still gets a picture";
    EXPECT_EQ(problem, "the emoji sheet has no picture for 1f34e");
}

TEST_F(EmojiSheetTest, ABrokenSheetIsRefusedWithItsPlace)
{
    std::vector<std::string> problems;
    // A real sheet comes first, so the picture is sound and only the index is at fault in each
    // case below.
    ASSERT_TRUE(EmojiSheet::Make(EmojiFont, {House, Cloud}, picture, problems));
    struct Case
    {
        const char* Index;
        const char* Error;
    };
    // An index line is four numbers and a glyph key. The first case has a good first line, so the
    // error must count lines from 1 and name the second; the others have too few numbers and a
    // negative one.
    for (const Case& c : {Case{"0 0 136 128 1f3e1\n5000 0 10 10 2601\n", "line 2 is not a place on the sheet"},
                          Case{"0 0 136\n", "line 1 is not a place on the sheet"},
                          Case{"-1 0 10 10 2601\n", "line 1 is not a place on the sheet"}})
    {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(picture + ".index", std::ios::trunc) << c.Index;
        std::string error;
        EXPECT_EQ(EmojiSheet::Load(picture, error), nullptr) << c.Index;
        EXPECT_NE(error.find(c.Error), std::string::npos) << error;
    }
    std::filesystem::remove(picture + ".index");
    std::string error;
    EXPECT_EQ(EmojiSheet::Load(picture, error), nullptr);
    EXPECT_NE(error.find(".index"), std::string::npos) << error;
}

TEST_F(EmojiSheetTest, KeysAreTheCodePointsInHex)
{
    EXPECT_EQ(EmojiSheet::Key(House), "1f3e1");
    // U+FE0F, the selector for emoji style, stays in the key: a glyph with it and one without it
    // are two entries.
    EXPECT_EQ(EmojiSheet::Key(Cloud + "\xEF\xB8\x8F"), "2601-fe0f");
    EXPECT_EQ(EmojiSheet::Key("\xF0\x9F"), "") << "cut short";
    // The byte E2 announces two continuation bytes from 80 to BF, and 28 is not one.
    EXPECT_EQ(EmojiSheet::Key("\xE2\x28\xA1"), "") << "a bad continuation byte";
}
