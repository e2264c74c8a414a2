/*
 * Loads content packs from disk and checks what comes out: records, map cells, sprites and the
 * pictures made from them. Two tests run the full checker, one over a fixture pack and one over
 * the shipped pack, and expect an empty list of problems. The LoadedGoodPack tests load the
 * fixture again for each test and compare single values with what it authored, so an edit to the
 * fixture's data has to be matched here. The remaining tests convert sprites built by hand, or
 * load from a folder that does not exist.
 */
#include "Config/ContentChecker.h"
#include "Config/ContentPack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace Hearthly::Merge::Config
{
namespace
{

using ::testing::IsEmpty;

const std::filesystem::path GoodPack = std::filesystem::path(HEARTHLY_TEST_DATA_DIR) / "content-good";

// Ends each problem with a line break, so a failed check prints them one below the other. The
// streamed message is built after a check has failed, so passing tests never call this.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string all;
    for (const auto& line : lines)
    {
        all += line + "\n";
    }
    return all;
}

TEST(ContentPackTest, GoodFixturePackHasNoProblems)
{
    auto problems = ContentChecker::LoadAndCheck(GoodPack);
    EXPECT_THAT(problems, IsEmpty()) << Lines(problems);
}

// The shipped pack under content/ is written alongside this code; until it is complete this test fails
// and lists what is still missing.
TEST(ContentPackTest, ShippedPackHasNoProblems)
{
    auto problems = ContentChecker::LoadAndCheck(HEARTHLY_CONTENT_DIR);
    EXPECT_THAT(problems, IsEmpty()) << Lines(problems);
}

// GoogleTest makes a new fixture object for each test, so a test gets its own pack and can not
// disturb the next one.
class LoadedGoodPack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<std::string> problems;
        Pack = ContentPack::Load(GoodPack, problems);
        // A fatal failure in SetUp keeps the test body from running, which is why the tests can
        // use Pack without looking at the problems again.
        ASSERT_THAT(problems, IsEmpty()) << Lines(problems);
    }
    std::unique_ptr<ContentPack> Pack;
};

TEST_F(LoadedGoodPack, RecordsHoldTheAuthoredValuesAndDefaults)
{
    // Records are reached with at(), which throws when a record is missing, so a shorter fixture
    // fails the test instead of reading past the end.
    const auto& workshop = Pack->Game.Workshops.at(0);
    EXPECT_EQ(workshop.Id, ItemId::LogClearingWorkshop);
    EXPECT_EQ(workshop.ProducingResourceId, ItemId::WoodPlank);
    // Has to be fatal: the next line uses the unchecked operator[].
    ASSERT_EQ(workshop.ProductionSteps.size(), 1u);
    EXPECT_EQ(workshop.ProductionSteps[0].ProducingTime, 30);
    // Level and chance left out of a drop line default to 1.
    EXPECT_EQ(workshop.DropResources.at(0).Level, 1);
    EXPECT_FLOAT_EQ(workshop.DropResources.at(0).Chanse, 1.0f);
    // An authored chance wins over the default: 0.5 here, against the 1 filled in above.
    EXPECT_FLOAT_EQ(Pack->Game._obstacles.at(0).Steps.at(0).DropResources.at(0).Chanse, 0.5f);
    EXPECT_EQ(Pack->Game._unlockCellPrice, 100);
    EXPECT_EQ(Pack->Game.CharacterSprites().at(1).CharacterTile, "");

    // Stars keep their defaults only when not authored; the fixture authors them.
    EXPECT_FLOAT_EQ(Pack->FlyingStars.Speed(), 1.2f);
    EXPECT_FLOAT_EQ(Pack->Camera.FocusTime(), 1.0f);
    EXPECT_FLOAT_EQ(Pack->Camera.ZoomDelta(), 10.0f);
    EXPECT_EQ(Pack->PlayerStats._initialCoins, 20);
    EXPECT_EQ(Pack->Houses.Houses.at(2)._houseId, HouseId::FishFarm);
    EXPECT_EQ(Pack->Houses.Houses.at(0).TimeOfRespawnResource(1, 5), 450);
    // Compared by address: the entry points back at the Characters member of this very pack.
    // Moving or copying that member after loading would leave such a pointer at the old place
    // unless it is set again.
    EXPECT_EQ(Pack->Characters.GetConfigFor(ItemId::Cow)->_charactersConfig, &Pack->Characters);
    EXPECT_EQ(Pack->Texts.CurrentLanguage(), "En");
    EXPECT_EQ(Pack->Texts.GetTranslation("Items/Log1_Caption"), "Log 1");
}

TEST_F(LoadedGoodPack, MapCellsAreGameCellsCountedFromTheBottom)
{
    const SceneConfig* scene = Pack->Levels.FindByIndex(2);
    ASSERT_NE(scene, nullptr);
    const LevelMap& map = scene->LevelMap;
    EXPECT_EQ(map.Level.size(), 9u);
    // Tiled row 0 is the top row: its first tile is game cell (0, 2).
    EXPECT_EQ(map.Interactive.at({0, 2, 0}), "Log1");
    // The board has three rows, so y is 2 minus the Tiled row. Row 2, the lowest, becomes y 0.
    EXPECT_EQ(map.Interactive.at({1, 0, 0}), "Stone1");
    EXPECT_EQ(map.Locked.count({1, 0, 0}), 1u);
    // The way back, for messages that name a tile: game cell (1, 0) is column 1 and row 2 - 0 = 2,
    // hence "(1,2)".
    EXPECT_EQ(map.TiledPlace({1, 0, 0}), "(1,2)");
    // The cloud tiles give opening levels 1 and 2 by their place in the scene's list.
    EXPECT_EQ(scene->OpenLevelOf(map.Clouds.at({1, 2, 0})), 1);
    EXPECT_EQ(scene->OpenLevelOf(map.Clouds.at({2, 2, 0})), 2);
    // Listed cloud tiles count from 1, which leaves 0 as the answer for a name like this one.
    EXPECT_EQ(scene->OpenLevelOf("Ground"), 0);
    // The board is built column by column, rows upwards: the map's order.
    EXPECT_EQ(map.Level.begin()->first, (Platform::CellPosition{0, 0, 0}));
    // The key compares x before y, so the walk goes (0, 0), (0, 1), (0, 2) and then (1, 0). A
    // different comparison would change the order in which the board is built.
    EXPECT_EQ(std::next(map.Level.begin())->first, (Platform::CellPosition{0, 1, 0}));
}

TEST_F(LoadedGoodPack, SpriteDefinitionsCarryTheirLook)
{
    const SpriteDefinition* log2 = Pack->Sprites.Find("Log2");
    ASSERT_NE(log2, nullptr);
    EXPECT_EQ(log2->Badge, "2");
    EXPECT_EQ(log2->Glyph, "\U0001FAB5");
    const SpriteDefinition* selection = Pack->Sprites.Find("Selection");
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->Shape, SpriteShape::Frame);
    // Fatal because the next line dereferences the optional, which is undefined when it is empty.
    ASSERT_TRUE(selection->Background.has_value());
    EXPECT_EQ(*selection->Background, (SpriteColor{0xFF, 0xEB, 0x3B, 0xFF}));
    EXPECT_EQ(Pack->Sprites.Find("Reserved")->Background->A, 0x80);
    EXPECT_EQ(Pack->Sprites.Find("NoSuchSprite"), nullptr);
}

// The renderer paints pictures, not sprites: every member of the look crosses over, in order.
TEST_F(LoadedGoodPack, PicturesForTheRendererKeepEveryLook)
{
    const auto pictures = Pack->Sprites.Pictures();
    const auto& sprites = Pack->Sprites.All();
    // The loop below uses one index for both lists, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(pictures.size(), sprites.size());
    // Carries an absent colour over as absent, so the comparisons below catch a colour that is
    // lost as well as one that appears from nowhere.
    auto colour = [](const std::optional<SpriteColor>& c) -> std::optional<Platform::PictureColor>
    {
        if (!c)
            return std::nullopt;
        return Platform::PictureColor{c->R, c->G, c->B, c->A};
    };
    // Indexed by the number behind SpriteShape, so it needs a slot for each shape. A shape added
    // to the enum needs a longer array.
    bool sawShape[3] = {false, false, false};
    for (size_t i = 0; i < sprites.size(); ++i)
    {
        SCOPED_TRACE(sprites[i].Name);
        EXPECT_EQ(pictures[i].Name, sprites[i].Name);
        EXPECT_EQ(pictures[i].Glyph, sprites[i].Glyph);
        EXPECT_EQ(pictures[i].Tint, colour(sprites[i].Tint));
        EXPECT_EQ(pictures[i].Scale, sprites[i].Scale);
        EXPECT_EQ(pictures[i].Badge, sprites[i].Badge);
        EXPECT_EQ(pictures[i].BadgeColor, *colour(sprites[i].BadgeColor));
        EXPECT_EQ(pictures[i].Background, colour(sprites[i].Background));
        // The two enums are separate types and are compared by number, which holds while both list
        // their shapes in the same order.
        EXPECT_EQ(static_cast<int>(pictures[i].Shape), static_cast<int>(sprites[i].Shape));
        sawShape[static_cast<int>(sprites[i].Shape)] = true;
    }
    // Proves that the fixture really contains these shapes; otherwise the loop could pass without
    // having compared them.
    EXPECT_TRUE(sawShape[static_cast<int>(SpriteShape::Frame)]);
    EXPECT_TRUE(sawShape[static_cast<int>(SpriteShape::Square)]);
}

TEST(SpritePictureTest, EveryShapeTintAndBadgeCrossOver)
{
    struct Case
    {
        SpriteShape Shape;
        Platform::PictureShape Expected;
    };
    // Pairs the shapes by name, so unlike the numeric comparison above it also notices when the
    // two enums are ordered differently.
    for (const Case& c : {Case{SpriteShape::Disc, Platform::PictureShape::Disc},
                          Case{SpriteShape::Square, Platform::PictureShape::Square},
                          Case{SpriteShape::Frame, Platform::PictureShape::Frame}})
    {
        SpriteDefinition sprite;
        sprite.Name = "Corn3";
        sprite.Glyph = "\U0001F33D";
        // The three colours share no channel value, so swapped channels or a colour copied into
        // the wrong member show up.
        sprite.Tint = SpriteColor{10, 20, 30, 40};
        sprite.Scale = 0.75f;
        sprite.Badge = "3";
        sprite.BadgeColor = SpriteColor{1, 2, 3, 4};
        sprite.Background = SpriteColor{200, 100, 50, 128};
        sprite.Shape = c.Shape;
        const Platform::PictureLook picture = ToPicture(sprite);
        EXPECT_EQ(picture.Shape, c.Expected);
        EXPECT_EQ(picture.Name, "Corn3");
        EXPECT_EQ(picture.Glyph, "\U0001F33D");
        EXPECT_EQ(picture.Tint, (Platform::PictureColor{10, 20, 30, 40}));
        EXPECT_EQ(picture.Scale, 0.75f);
        EXPECT_EQ(picture.Badge, "3");
        EXPECT_EQ(picture.BadgeColor, (Platform::PictureColor{1, 2, 3, 4}));
        EXPECT_EQ(picture.Background, (Platform::PictureColor{200, 100, 50, 128}));
    }
    // Nothing behind and no tint stays nothing.
    const Platform::PictureLook plain = ToPicture(SpriteDefinition{});
    EXPECT_FALSE(plain.Tint.has_value());
    EXPECT_FALSE(plain.Background.has_value());
}

TEST(ContentPackLoadTest, MissingFolderIsOneProblemNotACrash)
{
    std::vector<std::string> problems;
    auto pack = ContentPack::Load("/nonexistent/hearthly-content", problems);
    // Loading hands back a pack even when it fails, so success is read from the problem list and
    // not from the pointer.
    ASSERT_NE(pack, nullptr);
    // A problem line is built from the file or folder, the place inside it and the message.
    // ElementsAre also rules out follow-up lines for the files that could not be found.
    EXPECT_THAT(problems, ::testing::ElementsAre("/nonexistent/hearthly-content: /: not a content folder"));
}

} // namespace
} // namespace Hearthly::Merge::Config
