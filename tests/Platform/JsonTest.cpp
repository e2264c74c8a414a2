/*
 * Checks the JSON helpers around the nlohmann library: parsing that returns nothing and fills an
 * error text instead of throwing, dumping, float output and pointer escaping. It also covers saves
 * that hold script dates, a form JSON does not know. Such text is first turned into plain strings,
 * then parsed, and turned back after dumping, in that order, because the parser would refuse the
 * bare dates.
 */
#include "Platform/Json.h"
#include "Platform/LocalDateTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Hearthly::Platform
{
namespace
{

TEST(JsonTest, ParseReportsSourceAndPlaceInsteadOfThrowing)
{
    std::string error;
    EXPECT_FALSE(Json::Parse("{\n  \"a\": tru\n}", "Saves/1.07/Farm.json", &error));
    EXPECT_EQ(error.rfind("Saves/1.07/Farm.json: parse error at line 3, column 0: syntax error", 0), 0u) << error;
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;

    for (const char* text : {"", "[1,", "[1] [2]", "{\"a\":1,}", "\xff"})
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Json::Parse(text, "x.json"));
        EXPECT_FALSE(Json::ParseOrdered(text, "x.json"));
    }
    auto parsed = Json::Parse(" [ {\"a\": 1.5} ] ", "x.json");
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)[0]["a"], 1.5);
}

TEST(JsonTest, DeepNestingIsRefusedBeforeParsing)
{
    const std::string deep(100'000, '[');
    std::string error;
    EXPECT_FALSE(Json::Parse(deep, "deep.json", &error));
    EXPECT_EQ(error, "deep.json: nested deeper than 512 levels");
    // Brackets inside strings do not count.
    EXPECT_TRUE(Json::Parse("[\"" + deep + "\"]", "strings.json"));
    // Exactly 512 levels are still allowed; the limit refuses only what goes deeper.
    EXPECT_TRUE(Json::Parse(std::string(512, '[') + std::string(512, ']'), "limit.json"));
}

TEST(JsonTest, ParseFileNamesTheMissingFile)
{
    std::string error;
    EXPECT_FALSE(Json::ParseFile("/nonexistent/board.json", &error));
    EXPECT_NE(error.find("/nonexistent/board.json"), std::string::npos) << error;
}

TEST(JsonTest, OrderedParseKeepsMemberOrderAndDumpIndentsWithTwoSpaces)
{
    auto parsed = Json::ParseOrdered(R"({"b":1,"a":[true,null]})", "x.json");
    ASSERT_TRUE(parsed);
    // The plain nlohmann::json type would sort the members and write "a" first.
    EXPECT_EQ(Json::Dump(*parsed), R"({"b":1,"a":[true,null]})");
    EXPECT_EQ(Json::Dump(*parsed, 2), "{\n  \"b\": 1,\n  \"a\": [\n    true,\n    null\n  ]\n}");
}

TEST(JsonTest, DumpSurvivesInvalidUtf8)
{
    // The byte 0xff never occurs in valid UTF-8, and the library's dump throws on it by default.
    // The helper must still give text that parses.
    nlohmann::json value = std::string("bad \xff byte");
    const std::string text = Json::Dump(value);
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(Json::Parse(text, "x.json"));
}

TEST(JsonTest, FloatValuesAreWrittenInTheFloatsShortestForm)
{
    nlohmann::ordered_json value;
    // Widening 0.1f to double directly would be written as 0.10000000149011612. FloatValue picks
    // the double whose shortest text is that of the float, and converting it back gives the same
    // float.
    value["RequiredEnergy"] = Json::FloatValue(0.1f);
    value["Whole"] = Json::FloatValue(5.0f);
    value["Rate"] = Json::FloatValue(1.0f / 120.0f);
    EXPECT_EQ(Json::Dump(value), R"({"RequiredEnergy":0.1,"Whole":5.0,"Rate":0.008333334})");
    EXPECT_EQ(static_cast<float>(Json::FloatValue(0.1f)), 0.1f);
}

TEST(JsonTest, ScriptDatesTravelAsStringsThroughTheParser)
{
    const std::string saved = R"j([{"SaveTime":new Date(1709644029250),"Note":"new Date(5) stays",)j"
                              R"j("Old":new Date(-1)}])j";
    const std::string parsable = Json::ScriptDatesToStrings(saved);
    // The bare dates gain quotes, but the one inside Note is part of a longer string and stays.
    // The raw strings need the delimiter j because this text contains a closing parenthesis
    // followed by a quote.
    EXPECT_EQ(parsable, R"j([{"SaveTime":"new Date(1709644029250)","Note":"new Date(5) stays",)j"
                        R"j("Old":"new Date(-1)"}])j");

    auto parsed = Json::ParseOrdered(parsable, "Storehouse_1.07");
    ASSERT_TRUE(parsed);
    auto date = LocalDateTime::ParseScriptDate((*parsed)[0]["SaveTime"].get<std::string>());
    ASSERT_TRUE(date);
    EXPECT_EQ(date->ToUnixMilliseconds(), 1'709'644'029'250);

    // Only strings that are a date token from end to end lose their quotes, so Note keeps its own
    // and the text comes back byte for byte.
    EXPECT_EQ(Json::StringsToScriptDates(Json::Dump(*parsed)), saved);
}

TEST(JsonTest, ScriptDateConversionLeavesOtherTextAlone)
{
    // Near misses: trailing text, escaped quotes around a date, a date without a number, an
    // escaped backslash just before the closing quote, and a string that never ends.
    const char* texts[] = {
        R"j(["new Date(5)x", "a \"new Date(5)\"", "new Date()", "\\"])j",
        R"j({"a":"x\"y","b":[1,2]})j",
        R"j(["unterminated)j",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(Json::StringsToScriptDates(text), text);
        EXPECT_EQ(Json::ScriptDatesToStrings(text), text);
    }
    // Not a date token outside strings: left for the parser to refuse.
    EXPECT_EQ(Json::ScriptDatesToStrings("[new Date(1.5)]"), "[new Date(1.5)]");
}

TEST(JsonTest, PointerSegmentsAreEscaped)
{
    // The tilde has to be escaped before the slash. The other way round, a/b would become a~1b and
    // then a~01b, which no longer reads back as a slash.
    EXPECT_EQ(Json::EscapePointerSegment("a/b~c"), "a~1b~0c");
    EXPECT_EQ(Json::EscapePointerSegment("Level"), "Level");
}

} // namespace
} // namespace Hearthly::Platform
