/*
 * Compares the hand-made text of the seen item kinds with the text the JSON library gives for the
 * same model, and reads it back where the ids are known. A table of models, from empty to 300
 * entries, goes through both writers, and one fixed text at the end pins the format itself.
 */
#include "SaveSystem/SmallRecordsJson.h"

#include "GridItemsAppearenceChecker/GridItemsAppearenceCheckerModel.h"
#include "Platform/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace Hearthly::Merge::Save
{
namespace
{

using GridItemsAppearence::GridItemsAppearenceCheckerModel;
using GridItemsAppearence::IdLevel;

// The record's text as the JSON library writes it: what earlier builds saved and readers expect.
std::string LibraryText(const GridItemsAppearenceCheckerModel& model)
{
    // The ordered variant keeps the keys in the order they are added, so the comparison covers key
    // order too.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // A braced list of pairs that each begin with a string becomes a JSON object here, not an
    // array.
    for (const auto& entry : model.AppearedItemsList)
        list.push_back(nlohmann::ordered_json{{"Id", static_cast<int32_t>(entry.Id)}, {"Level", entry.Level}});
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["AppearedItemsList"] = std::move(list);
    return Platform::Json::Dump(object);
}

TEST(SmallRecordsJsonTest, TheKindsSeenAreWrittenAsTheJsonLibraryWritesThemAndReadBack)
{
    GridItemsAppearenceCheckerModel many;
    // Ids run from 0 to 59 and levels from 0 to 6. The pairs would only repeat after 420 entries,
    // so all 300 differ.
    for (int32_t i = 0; i < 300; ++i)
        many.AppearedItemsList.push_back({static_cast<ItemId>(i % 60), i % 7});
    struct Case
    {
        GridItemsAppearenceCheckerModel Model;
        // Kinds the game has: the reader takes the text back.
        bool Known;
    };
    // The smallest int32_t matters because it has no positive counterpart of the same type: a
    // writer that simply negates it would overflow.
    const Case cases[] = {
        {{}, true},
        {{{{ItemId::Log, 1}}}, true},
        {{{{ItemId::Stone, 0}, {ItemId::Coin, 3}, {ItemId::Clay, 12}}}, true},
        {many, true},
        // The extremes of the numbers, written as the library writes them.
        {{{{static_cast<ItemId>(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::min()},
           {static_cast<ItemId>(-1), -42}}},
         false},
    };
    for (const auto& c : cases)
    {
        // The sizes 0, 1, 3, 300 and 2 are all different, so the size alone tells which case
        // failed.
        SCOPED_TRACE(c.Model.AppearedItemsList.size());
        const std::string text = SmallRecordsJson::WriteGridAppearence(c.Model);
        EXPECT_EQ(text, LibraryText(c.Model));
        if (!c.Known)
            continue;
        std::string error;
        const auto read = SmallRecordsJson::ReadGridAppearence(text, "GridAppearence", error);
        ASSERT_TRUE(read.has_value()) << error;
        EXPECT_EQ(read->AppearedItemsList, c.Model.AppearedItemsList);
    }
    // Coin has the higher id, 3 against 0, yet stays first: the list is written in its own order,
    // not sorted.
    EXPECT_EQ(SmallRecordsJson::WriteGridAppearence({{{ItemId::Coin, 2}, {ItemId::Log, 1}}}),
              R"({"AppearedItemsList":[{"Id":3,"Level":2},{"Id":0,"Level":1}]})");
}

} // namespace
} // namespace Hearthly::Merge::Save
