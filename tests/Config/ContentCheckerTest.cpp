/*
 * Damages copies of a known good content pack and compares the complete report of the content
 * checker with the expected lines. A case holds a name, its mutations and the beginnings of the
 * lines; the suites pass their cases to one shared test body, which copies the pack, applies the
 * mutations in order, then loads and checks the folder. Lines are compared by position, so a case
 * fixes both the number and the order of complaints, including those that one damage sets off in
 * other files. The copy is deleted when its test ends, leaving the good pack as it was.
 */
#include "Config/ContentChecker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Hearthly::Merge::Config
{
namespace
{

namespace fs = std::filesystem;

// Source of the copies, not written to itself. The patches address its lists by position, such as
// /_obstacles/8 or /_chests/4, and the replacements quote its exact text, so reordering or
// reformatting this pack changes what the cases break.
const fs::path GoodPack = fs::path(HEARTHLY_TEST_DATA_DIR) / "content-good";

// A file that cannot be opened gives an empty text rather than an error here. The mutation then
// fails further on: parsing the empty text throws, and a replacement does not find its text.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode keeps line ends and stray bytes such as \xff exactly as given. The stream closes on
// return, so the checker reads the finished file.
void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// One way of breaking the good pack: a JSON patch (RFC 6902) applied to a file, a text replacement,
// a whole new content, or the file removed.
struct Mutation
{
    enum class Kind
    {
        Patch,
        Replace,
        Content,
        Remove,
    };
    Kind How;
    std::string File;
    // Its meaning depends on How: the patch as JSON text, the text to look for, or the whole new
    // content. Remove leaves it empty.
    std::string What;
    // The replacement text; read for Replace and empty for the other kinds.
    std::string With;
};

// The patch stays plain text until it is applied, so a mistake in it fails the one case that uses
// it, not the building of the suite.
Mutation Patch(std::string file, std::string patch)
{
    return {Mutation::Kind::Patch, std::move(file), std::move(patch), {}};
}
// The searched text is taken literally and its first occurrence is replaced, so it has to be long
// enough to single out the intended place.
Mutation Replace(std::string file, std::string from, std::string to)
{
    return {Mutation::Kind::Replace, std::move(file), std::move(from), std::move(to)};
}
Mutation Content(std::string file, std::string content)
{
    return {Mutation::Kind::Content, std::move(file), std::move(content), {}};
}
Mutation Remove(std::string file)
{
    return {Mutation::Kind::Remove, std::move(file), {}, {}};
}

// A copy of the good pack in a folder of its own, removed afterwards.
class PackCopy
{
public:
    explicit PackCopy(const std::string& name)
    {
        // The process id keeps test processes running at the same time apart, and the case name
        // keeps the cases apart. The name therefore has to be usable in a folder name.
        _root = fs::temp_directory_path() / ("hearthly-content-" + std::to_string(::getpid()) + "-" + name);
        // A leftover folder of the same name has to go first, because the copy below does not
        // overwrite existing files and would throw on them.
        fs::remove_all(_root);
        fs::copy(GoodPack, _root, fs::copy_options::recursive);
    }
    ~PackCopy()
    {
        // With an error code the removal does not throw; an exception leaving a destructor would
        // end the whole test program.
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }
    const fs::path& Root() const { return _root; }

    // Mutations of one case build on each other, since the file is read afresh from the copy and
    // written back. The method returns void because ASSERT_NE requires it; a failed assertion
    // leaves this method, not the test that called it.
    void Apply(const Mutation& mutation)
    {
        fs::path path = _root / mutation.File;
        switch (mutation.How)
        {
        case Mutation::Kind::Patch:
        {
            auto document = nlohmann::json::parse(ReadFile(path));
            // The whole file is rewritten from the parsed document, which changes its layout and
            // cannot hold a member twice or an invalid byte. Cases about line numbers, doubled
            // members or broken text therefore use Replace or Content. Replacing or removing a
            // path that is not there throws, so an outdated patch fails its case instead of
            // testing nothing.
            WriteFile(path, document.patch(nlohmann::json::parse(mutation.What)).dump(2));
            break;
        }
        case Mutation::Kind::Replace:
        {
            std::string text = ReadFile(path);
            auto at = text.find(mutation.What);
            // Stops before the replacement below, which would throw when given npos as its
            // position.
            ASSERT_NE(at, std::string::npos) << mutation.What << " not in " << mutation.File;
            WriteFile(path, text.replace(at, mutation.What.size(), mutation.With));
            break;
        }
        case Mutation::Kind::Content:
            WriteFile(path, mutation.What);
            break;
        case Mutation::Kind::Remove:
            // Removing a file that does not exist is no error, so a misspelt name shows up as a
            // missing complaint in the report.
            fs::remove(path);
            break;
        }
    }

private:
    // Owned by this object and deleted with its contents in the destructor; copying a PackCopy
    // would leave two owners of one folder.
    fs::path _root;
};

struct Case
{
    // Serves as the test's name suffix as well as the folder name. GoogleTest wants it unique
    // within its suite and made of letters, digits and underscores.
    std::string Name;
    // Applied in this order to the same copy. An entry may name a file that an earlier one has
    // already changed.
    std::vector<Mutation> Mutations;
    // Each reported line starts with the corresponding text; no other line is reported.
    std::vector<std::string> Lines;
};

// GoogleTest finds this function through the namespace of Case, so it has to stay beside the type.
// Without it, a failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.Name;
}

// Carries no state of its own. The suites below share this one fixture and differ in the subject
// of their cases, so a change to the test body affects them together.
class BrokenPackTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(BrokenPackTest, ReportsExactlyTheProblem)
{
    const Case& c = GetParam();
    PackCopy pack(c.Name);
    for (const auto& mutation : c.Mutations)
    {
        pack.Apply(mutation);
    }
    // Goes through loading as well as checking, because many cases break a file so that it cannot
    // be read into its records.
    auto lines = ContentChecker::LoadAndCheck(pack.Root());

    // Joined in advance so that a failure shows the whole report, not just the line that differs.
    std::string all;
    for (const auto& line : lines)
    {
        all += "\n  " + line;
    }
    // Extra complaints fail the test as much as missing ones. The check has to stop the test,
    // because the loop below uses the same index for both lists.
    ASSERT_EQ(lines.size(), c.Lines.size()) << "reported:" << all;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        // Compares beginnings, so a case may end its expected text early and leave the rest of the
        // wording open. A reported line shorter than the expected text still fails, as substr then
        // returns it whole.
        EXPECT_EQ(lines[i].substr(0, c.Lines[i].size()), c.Lines[i]) << "reported:" << all;
    }
}

const char* const Sheriff0 = R"("/Characters/0/Dishes/0/ItemId")";

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenPackTest,
    ::testing::Values(
        Case{"MalformedJson", {Content("config/game.json", "{\n  \"Workshops\": [\n}")},
             {"config/game.json: line 3, column 1: malformed JSON: syntax error"}},
        Case{"MissingFile", {Remove("config/prices.json")}, {"config/prices.json: /: missing file"}},
        Case{"RootIsNotAnObject", {Content("config/storehouse.json", "[]")},
             {"config/storehouse.json: /: expected an object, found a list"}},
        Case{"MissingTileset",
             {Replace("levels/farm.tmj", "tiles.tsj", "nope.tsj")},
             {"levels/nope.tsj: /: missing file"}},
        Case{"MemberWrittenTwice",
             {Replace("config/flyingseeds.json", "\"_seedSpeed\"", "\"_maxDelay\": 1, \"_seedSpeed\""),
              Replace("config/game.json", "\"ResourcesCount\": 1,", "\"ResourcesCount\": 1, \"ResourcesCount\": 2,")},
             {"config/game.json: /Workshops/0/ProductionSteps/0/ResourcesCount: member written twice",
              "config/flyingseeds.json: /_maxDelay: member written twice",
              "config/flyingseeds.json: /_maxDelay: the longest delay may not be shorter than the shortest"}},
        Case{"InvalidUtf8InTexts", {Replace("config/itemsinfo.json", "\"Items/Log\"", "\"Items/\xff\"")},
             {"config/itemsinfo.json: line "}}),
    [](const auto& info) { return info.param.Name; });

// Values of the wrong type, and misnamed or missing members. 4294967296 is 2 to the power of 32,
// one more than 32 bits can hold, and is told apart from a value of the wrong type. MisspeltMember
// adds Chance beside the member Chanse that the records really use, so nothing is missing and one
// complaint is enough. UnknownHouse gives two lines for one change: the name is not known, and
// index 4 no longer holds the ChickenCoop expected there. BadColour also expects two lines, but
// leaves the sprite's index and the wording open.
INSTANTIATE_TEST_SUITE_P(
    Types, BrokenPackTest,
    ::testing::Values(
        Case{"TextForWholeNumber",
             {Patch("config/game.json", R"([{"op":"replace","path":"/Workshops/0/ProductionSteps/0/ProducingTime","value":"30"}])")},
             {"config/game.json: /Workshops/0/ProductionSteps/0/ProducingTime: expected a whole number, found a text"}},
        Case{"FractionForWholeNumber",
             {Patch("config/cellunlock.json", R"([{"op":"replace","path":"/_startPrice","value":10.5}])")},
             {"config/cellunlock.json: /_startPrice: expected a whole number, found a real number"}},
        Case{"WholeNumberOutOfRange",
             {Patch("config/storehouse.json", R"([{"op":"replace","path":"/_coefficient","value":4294967296}])")},
             {"config/storehouse.json: /_coefficient: whole number out of range"}},
        Case{"UnknownKind",
             {Patch("config/game.json", R"([{"op":"replace","path":"/Workshops/0/ProducingResourceId","value":"Plank"}])")},
             {"config/game.json: /Workshops/0/ProducingResourceId: unknown item kind \"Plank\""}},
        Case{"KindAsNumber",
             {Patch("config/asteroids.json", R"([{"op":"replace","path":"/_lockedList/0/Id","value":0}])")},
             {"config/asteroids.json: /_lockedList/0/Id: expected an item kind name, found a whole number"}},
        Case{"MisspeltMember",
             {Patch("config/game.json", R"([{"op":"add","path":"/_obstacles/0/Steps/0/DropResources/0/Chance","value":0.5}])")},
             {"config/game.json: /_obstacles/0/Steps/0/DropResources/0/Chance: unknown member \"Chance\""}},
        Case{"MissingMember",
             {Patch("config/game.json", R"([{"op":"remove","path":"/Workshops/0/ReadySprite"}])")},
             {"config/game.json: /Workshops/0/ReadySprite: missing member \"ReadySprite\""}},
        Case{"UnknownHouse",
             {Patch("config/buildings.json", R"([{"op":"replace","path":"/Houses/4/_houseId","value":"Barn"}])")},
             {"config/buildings.json: /Houses/4/_houseId: unknown house \"Barn\"",
              "config/buildings.json: /Houses/4/_houseId: expected ChickenCoop here"}},
        Case{"BadColour", {Replace("sprites.json", "\"Background\": \"#8BC34A\"", "\"Background\": \"green\"")},
             {"sprites.json: /Sprites/", "sprites.json: /Sprites/"}}),
    [](const auto& info) { return info.param.Name; });

// Files that load well but break a rule of the game. Some rules span files: two level sprites for
// ChestWood against its one grade bring complaints about the chests, the item information and the
// animations. Renaming the Log workshop leaves the kind made by merging without a record, and asks
// for information and animations under the new name. Numbers follow from the good pack: removing
// index 29 leaves 29 rewarded levels where 30 are needed, and level 3 exceeds the two levels of
// Stone. HousesOutOfOrder swaps two entries, so both places are reported.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenPackTest,
    ::testing::Values(
        Case{"WorkshopWithoutSteps",
             {Patch("config/game.json", R"([{"op":"replace","path":"/Workshops/0/ProductionSteps","value":[]}])")},
             {"config/game.json: /Workshops/0/ProductionSteps: a workshop needs at least one production step"}},
        Case{"WorkshopUnderTheWrongKind",
             {Patch("config/game.json", R"([{"op":"replace","path":"/Workshops/0/Id","value":"PlankWorkshop"}])")},
             {"config/game.json: /Workshops/0/Id: merging the top Log makes a LogClearingWorkshop, which finds no "
              "record under PlankWorkshop; set Id to LogClearingWorkshop",
              "config/itemsinfo.json: /_itemsInfoList: no item information for PlankWorkshop",
              "config/itemsanimations.json: /_workshopItemsAnimations: no workshop animations for PlankWorkshop"}},
        Case{"ObstacleKindWithoutRecord",
             {Patch("config/game.json", R"([{"op":"remove","path":"/_obstacles/8"}])")},
             {"config/game.json: /_obstacles: no record for the obstacle ObstacleClay3"}},
        Case{"ChestKindWithoutRecord", {Patch("config/chests.json", R"([{"op":"remove","path":"/_chests/4"}])")},
             {"config/chests.json: /_chests: no record for the chest SeedsBag"}},
        Case{"FlyingStarWithTwoGrades",
             {Patch("config/chests.json", R"([{"op":"remove","path":"/_chests/6/Grades/2"}])")},
             {"config/chests.json: /_chests/6/Grades: FlyingStar needs 3 grades"}},
        Case{"ChestGradesDisagreeWithLevelSprites",
             {Patch("config/game.json",
                    R"([{"op":"add","path":"/MergableSprites/-","value":{"Id":"ChestWood","Levels":["Log3","Log2"]}}])")},
             {"config/chests.json: /_chests/2/Grades: ChestWood has 1 grades but 2 level sprites",
              "config/itemsinfo.json: /_itemsInfoList/25/Levels: ChestWood needs 2 level entries, has 1",
              "config/itemsanimations.json: /_mergableItemsAnimations: ChestWood has 2 levels but 1 level animations"}},
        Case{"DropOfAKindWithoutLevels",
             {Patch("config/game.json",
                    R"([{"op":"replace","path":"/_obstacles/6/Steps/0/DropResources/0/ResourceId","value":"Clay"}])")},
             {"config/game.json: /_obstacles/6/Steps/0/DropResources/0: drops carry a level, but Clay has no level sprites",
              "config/itemsinfo.json: /_itemsInfoList: no item information for Clay"}},
        Case{"LevelAboveTheChain",
             {Patch("config/asteroids.json", R"([{"op":"replace","path":"/_lockedList/1/Level","value":3}])")},
             {"config/asteroids.json: /_lockedList/1: level 3 is outside the 2 levels of Stone"}},
        Case{"RewardLevelBelowOne",
             {Patch("config/levelluprewards.json", R"([{"op":"replace","path":"/LevelsRewards/4/Rewards/0/Level","value":0}])")},
             {"config/levelluprewards.json: /LevelsRewards/4/Rewards/0: level 0 is outside the 2 levels of Coin"}},
        Case{"ChanceAboveOne",
             {Patch("config/game.json", R"([{"op":"replace","path":"/_obstacles/0/Steps/0/DropResources/0/Chanse","value":1.5}])")},
             {"config/game.json: /_obstacles/0/Steps/0/DropResources/0/Chanse: a chance lies between 0 and 1"}},
        Case{"CollectableLevelWithoutValue",
             {Patch("config/values.json", R"([{"op":"replace","path":"/_coinValues/Values","value":[1]}])")},
             {"config/values.json: /_coinValues/Values: Coin has 2 levels but only 1 values"}},
        Case{"TooFewRewardedLevels",
             {Patch("config/levelluprewards.json", R"([{"op":"remove","path":"/LevelsRewards/29"}])")},
             {"config/levelluprewards.json: /LevelsRewards: rewards for 29 levels; at least 30 are needed"}},
        Case{"CharacterWithoutRecord", {Patch("config/characters.json", R"([{"op":"remove","path":"/Characters/4"}])")},
             {"config/characters.json: /Characters: no record for the character Cat"}},
        Case{"DishNoRecipeCooks",
             {Patch("config/characters.json", R"([{"op":"replace","path":"/Characters/0/Dishes/0/ItemId","value":"Cheese"}])")},
             {"config/characters.json: /Characters/0/Dishes/0/ItemId: no recipe cooks Cheese, so it can never be served"}},
        Case{"CharacterWithoutSprites", {Patch("config/game.json", R"([{"op":"remove","path":"/_caracterSprites/4"}])")},
             {"config/game.json: /_caracterSprites: no sprites for the character Cat"}},
        Case{"PriceThatNeverMatches",
             {Patch("config/prices.json", R"([{"op":"replace","path":"/_itemPrices/2/Level","value":2}])")},
             {"config/prices.json: /_itemPrices/2/Level: Bread has no levels and is priced at level 1"}},
        Case{"HousesOutOfOrder",
             {Patch("config/buildings.json", R"([{"op":"replace","path":"/Houses/1/_houseId","value":"FishFarm"},
                                                 {"op":"replace","path":"/Houses/2/_houseId","value":"Storage"}])")},
             {"config/buildings.json: /Houses/1/_houseId: expected Storage here",
              "config/buildings.json: /Houses/2/_houseId: expected FishFarm here"}},
        Case{"HouseWithTwoGrades", {Patch("config/buildings.json", R"([{"op":"remove","path":"/Houses/0/_levels/2"}])")},
             {"config/buildings.json: /Houses/0/_levels: a house has exactly 3 grades"}},
        Case{"StarThresholdsCrossed",
             {Patch("config/flyingstars.json", R"([{"op":"replace","path":"/_lvl3Chance","value":50}])")},
             {"config/flyingstars.json: /_lvl3Chance: the level-3 threshold may not exceed the level-2 threshold"}},
        Case{"StarsAfterNegativeTasks",
             {Patch("config/flyingstars.json", R"([{"op":"add","path":"/_firstAfterTasks","value":-2}])")},
             {"config/flyingstars.json: /_firstAfterTasks: a count of tasks may not be negative"}},
        Case{"StarsKeepNegativeRoom",
             {Patch("config/flyingstars.json", R"([{"op":"add","path":"/_minFreeCells","value":-1}])")},
             {"config/flyingstars.json: /_minFreeCells: a count of cells may not be negative"}}),
    [](const auto& info) { return info.param.Name; });

INSTANTIATE_TEST_SUITE_P(
    References, BrokenPackTest,
    ::testing::Values(
        Case{"UndefinedSprite", {Patch("config/game.json", R"([{"op":"replace","path":"/_potSprite","value":"Pott"}])")},
             {"config/game.json: /_potSprite: sprite \"Pott\" is not defined in sprites.json"}},
        Case{"DuplicateSprite",
             {Patch("sprites.json", R"([{"op":"add","path":"/Sprites/-","value":{"Name":"Log1","Glyph":"x"}}])")},
             {"sprites.json: /Sprites/"}},
        Case{"UndefinedTextKey",
             {Patch("config/itemsinfo.json", R"([{"op":"replace","path":"/_itemsInfoList/0/ItemInfoKey","value":"Items/Nope"}])")},
             {"config/itemsinfo.json: /_itemsInfoList/0/ItemInfoKey: text key \"Items/Nope\" has no text in texts/en.txt"}},
        Case{"GameKeyWithoutText", {Replace("texts/en.txt", "UI/Free\\", "UI/Fre\\")},
             {"texts/en.txt: /: no text for the game's key \"UI/Free\""}},
        Case{"TextWithUnknownEscape", {Replace("texts/en.txt", "Items/Log\\Log\n", "Items/Log\\Log\\t\n")},
             {"texts/en.txt: line 2: unknown escape \\t",
              "config/itemsinfo.json: /_itemsInfoList/0/ItemInfoKey: text key \"Items/Log\" has no text"}},
        Case{"TextTableWithoutHeader", {Replace("texts/en.txt", "Keys\\En\n", "")},
             {"texts/en.txt: line 1: the first line must be the header"}},
        Case{"DuplicateTextKey", {Replace("texts/en.txt", "Items/Log\\Log\n", "Items/Log\\Log\nItems/Log\\Again\n")},
             {"texts/en.txt: line 3: key \"Items/Log\" already has a text on line 2"}},
        Case{"ItemShownWithoutInformation",
             {Patch("config/itemsinfo.json", R"([{"op":"remove","path":"/_itemsInfoList/0"}])")},
             {"config/itemsinfo.json: /_itemsInfoList: no item information for Log"}}),
    [](const auto& info) { return info.param.Name; });

// Map damage is reported as (column,row), counted from 0 at the top left. The layer data runs row
// by row with three columns, so index 4 is (1,1) and index 2 is (2,0). Tile numbers in the map are
// one higher than in the tileset, which turns 99 into tile 98. Taking away the ground at (2,0)
// affects two layers, since an item and a cloud both stand on it. Renaming the clouds layer
// likewise counts twice, as an unknown layer and as a missing one.
INSTANTIATE_TEST_SUITE_P(
    Maps, BrokenPackTest,
    ::testing::Values(
        Case{"TileInNoTileset",
             {Patch("levels/farm.tmj", R"([{"op":"replace","path":"/layers/1/data/4","value":99}])")},
             {"levels/farm.tmj: (1,1): layer \"interactive\": tile 98 of tileset \"tiles.tsj\" has no \"sprite\" property"}},
        Case{"TileSpriteUndefined",
             {Patch("levels/tiles.tsj", R"([{"op":"replace","path":"/tiles/2/properties/0/value","value":"Bush"}])")},
             {"levels/farm.tmj: (2,0): layer \"interactive\": sprite \"Bush\" is not defined in sprites.json",
              "levels/farm.tmj: (2,0): layer \"interactive\": sprite \"Bush\" is no item"}},
        Case{"ItemWithoutCell", {Patch("levels/farm.tmj", R"([{"op":"replace","path":"/layers/0/data/2","value":0}])")},
             {"levels/farm.tmj: (2,0): layer \"interactive\": no \"level\" tile under it",
              "levels/farm.tmj: (2,0): layer \"clouds\": no \"level\" tile under it"}},
        Case{"CloudOfNoLevel",
             {Patch("levels/levels.json", R"([{"op":"remove","path":"/Scenes/0/_cloudLevelTiles/1"}])")},
             {"levels/farm.tmj: (2,0): layer \"clouds\": sprite \"Cloud2\" is none of the scene's _cloudLevelTiles"}},
        Case{"TileOfSeveralItems",
             {Patch("config/game.json", R"([{"op":"replace","path":"/Resources/0/Sprite","value":"Log1"}])")},
             // In the order the board is built: column by column, from the bottom row up.
             {"levels/farm.tmj: (0,2): layer \"interactive\": sprite \"Log1\" stands for several items (Fish, Log)",
              "levels/farm.tmj: (0,0): layer \"interactive\": sprite \"Log1\" stands for several items (Fish, Log)"}},
        Case{"CompressedLayer",
             {Patch("levels/farm.tmj", R"([{"op":"add","path":"/layers/3/encoding","value":"base64"}])")},
             {"levels/farm.tmj: /layers/3/encoding: layer data must be stored as CSV"}},
        Case{"UnknownLayer", {Patch("levels/farm.tmj", R"([{"op":"replace","path":"/layers/3/name","value":"fog"}])")},
             {"levels/farm.tmj: /layers/3/name: unknown layer \"fog\"", "levels/farm.tmj: /layers: missing tile layer \"clouds\""}},
        Case{"MapOutsideTheContentFolder",
             {Patch("levels/levels.json", R"([{"op":"replace","path":"/Scenes/0/Map","value":"../../../etc/passwd"}])")},
             {"levels/levels.json: /Scenes/0/Map: map path \"../../../etc/passwd\" must be relative and stay inside"}},
        Case{"SceneNameThatLeavesTheSaveFolder",
             {Patch("levels/levels.json", R"([{"op":"replace","path":"/Scenes/0/Name","value":"../Farm"}])")},
             {"levels/levels.json: /Scenes/0/Name: a scene name names its save file"}},
        Case{"MusicOutsideTheContentFolder",
             {Patch("config/audio.json", R"([{"op":"replace","path":"/_musicSource","value":"/etc/passwd"}])")},
             {"config/audio.json: /_musicSource: music path \"/etc/passwd\" must be relative"}},
        Case{"MissingMusic",
             {Patch("config/audio.json", R"([{"op":"replace","path":"/_musicSource","value":"sounds/theme.ogg"}])")},
             {"config/audio.json: /_musicSource: music file \"sounds/theme.ogg\" does not exist"}}),
    [](const auto& info) { return info.param.Name; });

// The "places" object layer: houses, their basket displays and clouds.
std::string PlacesLayer(const std::string& objects)
{
    // Returns a complete patch. The dash appends after the last layer, and as the good map has
    // layers 0 to 3, the new one becomes index 4, the number found in the expected lines. The
    // objects are passed as JSON objects separated by commas, without the surrounding brackets.
    return R"([{"op":"add","path":"/layers/-","value":{"name":"places","type":"objectgroup","objects":[)" + objects +
           "]}}]";
}

// The extra text goes in just before the closing brace, so it has to start with a comma, as in
// ,"properties":[...]; left empty, it adds nothing. Points made here share one position, so the
// cases using them tell places apart by name and type. The value written as type is what the
// checker's complaints call class.
std::string Point(const std::string& name, const std::string& type, const std::string& extra = "")
{
    return R"({"name":")" + name + R"(","type":")" + type + R"(","point":true,"x":64,"y":250)" + extra + "}";
}

// Gives SheriffHouse pictures for its destroyed and clear states and for three levels, borrowing
// sprites the good pack already defines. Adding to a member that already exists replaces it, so
// this list becomes the whole of Buildings.
const std::string HousePictures =
    R"([{"op":"add","path":"/Buildings","value":[{"Id":"SheriffHouse","Destroyed":"Log1","Clear":"Log2","Levels":["Log3","Stone1","Stone2"]}]}])";

// PlacedHouses is the sound counterpart and expects an empty report: the house has its basket
// display and its pictures, and the cloud has an int level. BrokenPlaces puts seven objects in one
// layer, indexed 0 to 6. Faults visible in a single object come first, at 3, 4, 5 and 6; those
// that need the other places follow: the second SheriffHouse at 1, the basket without a house at
// 2, and the house without a basket at 0. The missing pictures come last, in game.json, because
// this case leaves out HousePictures.
INSTANTIATE_TEST_SUITE_P(
    Places, BrokenPackTest,
    ::testing::Values(
        Case{"PlacedHouses",
             {Patch("levels/farm.tmj", PlacesLayer(Point("SheriffHouse", "House") + "," + Point("SheriffHouse", "Basket") + "," +
                                                   Point("Cloud", "Cloud", R"(,"properties":[{"name":"level","type":"int","value":3}])"))),
              Patch("config/game.json", HousePictures)},
             {}},
        Case{"BrokenPlaces",
             {Patch("levels/farm.tmj",
                    PlacesLayer(Point("SheriffHouse", "House") + "," + Point("SheriffHouse", "House") + "," +
                                Point("CowFarm", "Basket") + "," + Point("Tree", "Tree") + "," + Point("Cloud", "Cloud") + "," +
                                Point("Barn", "House") + "," + R"({"name":"Storage","type":"House","x":1,"y":1})"))},
             {"levels/farm.tmj: /layers/4/objects/3/class: unknown place \"Tree\"",
              "levels/farm.tmj: /layers/4/objects/4/properties: a cloud needs an int property \"level\"",
              "levels/farm.tmj: /layers/4/objects/5/name: \"Barn\" is no house",
              "levels/farm.tmj: /layers/4/objects/6: a place is a point object",
              "levels/farm.tmj: /layers/4/objects/1: house SheriffHouse already placed at /layers/4/objects/0",
              "levels/farm.tmj: /layers/4/objects/2: basket display of CowFarm without its house",
              "levels/farm.tmj: /layers/4/objects/0: house SheriffHouse needs its basket display",
              "config/game.json: /Buildings: SheriffHouse stands on levels/farm.tmj and needs its pictures"}},
        Case{"MissingBasketPicture", {Replace("sprites.json", "\"Name\": \"Basket\"", "\"Name\": \"Hamper\"")},
             {"sprites.json: /Sprites: the game draws sprite \"Basket\", which is not defined"}},
        Case{"MissingWindowText", {Replace("texts/en.txt", "UI/Feed\\", "UI/Fed\\")},
             {"texts/en.txt: /: no text for the game's key \"UI/Feed\""}},
        Case{"UnknownCloudPicture",
             {Patch("levels/farm.tmj",
                    PlacesLayer(Point("Cloud", "Cloud",
                                      R"(,"properties":[{"name":"level","type":"int","value":3},{"name":"sprite","type":"string","value":"Fog"}])")))},
             {"levels/farm.tmj: /layers/4/objects/0/properties: cloud sprite \"Fog\" is not defined"}}),
    [](const auto& info) { return info.param.Name; });

// The figures: the rig and its clips, and the clips each kind plays.
INSTANTIATE_TEST_SUITE_P(
    Animations, BrokenPackTest,
    ::testing::Values(
        Case{"UndefinedClip",
             {Patch("config/itemsanimations.json", R"([{"op":"replace","path":"/_potAnimations/CookAnimation","value":"Stew"}])")},
             {"config/itemsanimations.json: /_potAnimations/CookAnimation: clip \"Stew\" is not defined in rig \"Item\""}},
        Case{"UndefinedRig",
             {Patch("config/itemsanimations.json", R"([{"op":"replace","path":"/_rig","value":"Figure"}])")},
             {"config/itemsanimations.json: /_rig: rig \"Figure\" is not defined in animations.json"}},
        Case{"WorkshopWithoutAnimations",
             {Patch("config/itemsanimations.json", R"([{"op":"remove","path":"/_workshopItemsAnimations/0"}])")},
             {"config/itemsanimations.json: /_workshopItemsAnimations: no workshop animations for LogClearingWorkshop"}},
        Case{"WorkshopStateWithoutStart",
             {Patch("config/itemsanimations.json", R"([{"op":"replace","path":"/_workshopItemsAnimations/0/BrokenStart","value":""}])")},
             {"config/itemsanimations.json: /_workshopItemsAnimations/0/BrokenStart: a clip name is required here"}},
        Case{"ObstacleWithoutStepAnimation",
             {Patch("config/itemsanimations.json", R"([{"op":"remove","path":"/_singleItemAnimations/0"}])")},
             {"config/itemsanimations.json: /_singleItemAnimations: no step animation for the obstacle ObstacleStone1"}},
        Case{"TooFewLevelAnimations",
             {Patch("config/itemsanimations.json", R"([{"op":"remove","path":"/_mergableItemsAnimations/0/Levels/2"}])")},
             {"config/itemsanimations.json: /_mergableItemsAnimations: Log has 3 levels but 2 level animations"}},
        Case{"KindGivenTwice",
             {Patch("config/itemsanimations.json", R"([{"op":"add","path":"/_singleItemAnimations/-","value":{"ItemId":"Pot","Animation":"Appear"}}])")},
             {"config/itemsanimations.json: /_singleItemAnimations/14/ItemId: the animations of Pot are already given at /_singleItemAnimations/13"}},
        Case{"ChestWithoutOpening",
             {Patch("config/itemsanimations.json", R"([{"op":"remove","path":"/_chestOpenAnimations/2"}])")},
             {"config/itemsanimations.json: /_chestOpenAnimations: no opening animations for the chest ChestWood"}},
        Case{"ClipOfNoLength",
             {Patch("animations.json", R"([{"op":"replace","path":"/Rigs/0/Clips/0/Duration","value":0},
                                           {"op":"replace","path":"/Rigs/0/Clips/0/Timelines/0/Keys/1/Time","value":0}])")},
             {"animations.json: /Rigs/0/Clips/0/Duration: a clip lasts more than 0 seconds"}},
        Case{"KeyOutsideItsClip",
             {Patch("animations.json", R"([{"op":"replace","path":"/Rigs/0/Clips/0/Timelines/0/Keys/1/Time","value":2}])")},
             {"animations.json: /Rigs/0/Clips/0/Timelines/0/Keys/1/Time: a key lies within its clip's duration"}},
        Case{"UnknownEase",
             {Patch("animations.json", R"([{"op":"replace","path":"/Rigs/0/Clips/0/Timelines/0/Keys/0/Ease","value":"Wobbly"}])")},
             {"animations.json: /Rigs/0/Clips/0/Timelines/0/Keys/0/Ease: unknown ease \"Wobbly\""}},
        Case{"TimelineOnUnknownBone",
             {Patch("animations.json", R"([{"op":"replace","path":"/Rigs/0/Clips/0/Timelines/0/Bone","value":"lid"}])")},
             {"animations.json: /Rigs/0/Clips/0/Timelines/0/Bone: bone \"lid\" is not defined"}},
        Case{"ParentAfterChild",
             {Patch("animations.json", R"([{"op":"replace","path":"/Rigs/0/Bones/1/Parent","value":"tail"}])")},
             {"animations.json: /Rigs/0/Bones/1/Parent: bone \"tail\" is not defined before this bone"}},
        Case{"PictureKeyNamesUndefinedSprite",
             {Patch("animations.json", R"([{"op":"add","path":"/Rigs/0/Clips/0/Timelines/-","value":
                 {"Slot":"body","Property":"Picture","Keys":[{"Time":0,"Picture":"Sparkle"}]}}])")},
             {"animations.json: /Rigs/0/Clips/0/Timelines/1/Keys/0/Picture: sprite \"Sparkle\""}},
        Case{"SeedWavesWithoutDelay",
             {Patch("config/flyingseeds.json", R"([{"op":"replace","path":"/_minDelay","value":0}])")},
             {"config/flyingseeds.json: /_minDelay: a delay must be above 0"}},
        Case{"StarsWithoutDelay",
             {Patch("config/flyingstars.json", R"([{"op":"replace","path":"/_minDelay","value":0}])")},
             {"config/flyingstars.json: /_minDelay: a delay must be above 0"}}),
    [](const auto& info) { return info.param.Name; });

} // namespace
} // namespace Hearthly::Merge::Config
