/*
 * Checks the reader that walks a JSON document and collects problems instead of throwing. Indexing
 * by name or position builds up a path without judging it; the typed read at the end checks the
 * value and, on failure, adds a line with file, path and reason to the shared list. Reads without
 * a default demand a value, while reads with one accept an absent or null value in silence. Array
 * and object walks follow the same pattern.
 */
#include "Platform/JsonReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Hearthly::Platform
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class JsonReaderTest : public ::testing::Test
{
protected:
    // Keeps the parsed document in the fixture, so it lives as long as the test and the readers
    // made from it. The problem list is not cleared here and goes on growing through the test.
    JsonReader Read(const char* text)
    {
        _document = nlohmann::json::parse(text);
        return JsonReader(_document, "content/items.json", _problems);
    }

    nlohmann::json _document;
    std::vector<std::string> _problems;
};

TEST_F(JsonReaderTest, ReadsTypedValuesAlongPaths)
{
    auto root = Read(R"({"Chains":[{"Id":3,"Level":2.0,"Name":"Apple","Ready":true,"Energy":0.5}]})");
    auto chain = root["Chains"][0];
    EXPECT_EQ(chain["Id"].Int(), 3);
    // A number written with a fraction part of zero still counts as an integer; 1.5 in the next
    // test does not.
    EXPECT_EQ(chain["Level"].Int32(), 2);
    EXPECT_EQ(chain["Name"].String(), "Apple");
    EXPECT_EQ(chain["Ready"].Bool(), true);
    EXPECT_EQ(chain["Energy"].Float(), 0.5f);
    EXPECT_EQ(chain["Id"].Double(), 3.0);
    EXPECT_EQ(chain["Energy"].Path(), "/Chains/0/Energy");
    EXPECT_THAT(_problems, IsEmpty());
}

TEST_F(JsonReaderTest, RequiredReadsReportMissingAndWrongValues)
{
    // Each member is wrong in its own way. Big is a whole number, but 3000000000 is above the
    // 32-bit maximum of 2147483647, which gives a message of its own.
    auto root = Read(R"({"Chains":[{"Level":"two","Big":3000000000,"Frac":1.5,"Flag":1,"Name":7,"Nil":null}]})");
    auto chain = root["Chains"][0];
    EXPECT_FALSE(chain["Level"].Int());
    EXPECT_FALSE(chain["Big"].Int32());
    EXPECT_FALSE(chain["Frac"].Int());
    EXPECT_FALSE(chain["Flag"].Bool());
    EXPECT_FALSE(chain["Name"].String());
    EXPECT_FALSE(chain["Nil"].Double());
    EXPECT_FALSE(chain["Absent"].Int());
    // Stepping past the end of the array or through absent members reports nothing by itself. Only
    // the final read adds a problem, one line with the full path, however many steps were missing.
    EXPECT_FALSE(root["Chains"][5]["Id"].Int());
    EXPECT_FALSE(root["Missing"]["Deep"]["Deeper"].String());
    EXPECT_THAT(_problems, ElementsAre("content/items.json: /Chains/0/Level: expected integer",
                                       "content/items.json: /Chains/0/Big: integer out of range",
                                       "content/items.json: /Chains/0/Frac: expected integer",
                                       "content/items.json: /Chains/0/Flag: expected boolean",
                                       "content/items.json: /Chains/0/Name: expected string",
                                       "content/items.json: /Chains/0/Nil: expected a value, found null",
                                       "content/items.json: /Chains/0/Absent: missing",
                                       "content/items.json: /Chains/5/Id: missing",
                                       "content/items.json: /Missing/Deep/Deeper: missing"));
}

TEST_F(JsonReaderTest, OptionalReadsFallBackQuietlyOnlyWhenAbsentOrNull)
{
    auto root = Read(R"({"Nil":null,"Wrong":"x","Count":4})");
    EXPECT_EQ(root["Absent"].Int32(7), 7);
    EXPECT_EQ(root["Nil"].String("none"), "none");
    EXPECT_EQ(root["Nil"].Bool(true), true);
    EXPECT_EQ(root["Absent"].Float(2.5f), 2.5f);
    EXPECT_EQ(root["Count"].Int(0), 4);
    EXPECT_THAT(_problems, IsEmpty());

    // A default does not excuse a wrong type: the caller gets the default, but the problem is
    // still reported, once for each read.
    EXPECT_EQ(root["Wrong"].Int(9), 9);
    EXPECT_EQ(root["Wrong"].Double(1.0), 1.0);
    EXPECT_THAT(_problems, ElementsAre("content/items.json: /Wrong: expected integer",
                                       "content/items.json: /Wrong: expected number"));
}

TEST_F(JsonReaderTest, IntegerLimitsAreExact)
{
    auto root = Read(R"([2147483647, -2147483648, 2147483648, 9223372036854775807, 18446744073709551615,
                         -9223372036854775808, 9.3e18, 1e300])");
    EXPECT_EQ(root[0].Int32(), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum can not be
    // spelled directly as a negated int literal.
    EXPECT_EQ(root[1].Int32(), -2147483647 - 1);
    EXPECT_FALSE(root[2].Int32());
    EXPECT_EQ(root[3].Int(), std::numeric_limits<int64_t>::max());
    // The value is 2^64 - 1, which the JSON library keeps as an unsigned number; a bare cast to
    // int64_t would turn it into -1.
    EXPECT_FALSE(root[4].Int());
    EXPECT_EQ(root[5].Int(), std::numeric_limits<int64_t>::min());
    // 9.3e18 is whole but above the int64_t maximum of about 9.22e18, so the range has to be
    // checked before converting.
    EXPECT_FALSE(root[6].Int());
    // 1e300 is a valid double but far beyond the largest float, about 3.4e38.
    EXPECT_FALSE(root[7].Float());
    EXPECT_EQ(_problems.size(), 4u);
}

TEST_F(JsonReaderTest, WalksArraysAndObjects)
{
    auto root = Read(R"({"List":[1,2,3],"Map":{"a":1,"b/c":2},"Text":"x"})");
    std::vector<int64_t> values;
    // The -1 stands in for an element that fails to read, so a failure would show up in the
    // comparison below.
    for (const JsonReader& element : root["List"].Elements())
        values.push_back(element.Int().value_or(-1));
    EXPECT_THAT(values, ElementsAre(1, 2, 3));

    auto members = root["Map"].Members();
    ASSERT_EQ(members.size(), 2u);
    // nlohmann::json sorts object members by name, which puts "a" before "b/c".
    EXPECT_EQ(members[1].first, "b/c");
    // The slash inside the name becomes ~1, as in a JSON Pointer; otherwise the path would read as
    // two steps, b and then c.
    EXPECT_EQ(members[1].second.Path(), "/Map/b~1c");
    EXPECT_TRUE(root.Has("Map"));
    // Asking an array for a member is simply answered with false and adds no problem.
    EXPECT_FALSE(root["List"].Has("Map"));
    EXPECT_THAT(_problems, IsEmpty());

    EXPECT_THAT(root["Absent"].OptionalElements(), IsEmpty());
    EXPECT_THAT(_problems, IsEmpty());
    // A value of the wrong type gives an empty range, so callers can loop without a check; the
    // problem list tells it apart from an empty array.
    EXPECT_THAT(root["Text"].Elements(), IsEmpty());
    EXPECT_THAT(root["List"].Members(), IsEmpty());
    EXPECT_FALSE(root["Absent"].ExpectObject());
    EXPECT_THAT(_problems, ElementsAre("content/items.json: /Text: expected array",
                                       "content/items.json: /List: expected object",
                                       "content/items.json: /Absent: missing"));
}

TEST_F(JsonReaderTest, RootProblemsShowASlash)
{
    auto root = Read("[]");
    EXPECT_FALSE(root.ExpectObject());
    // Report adds the caller's own message under the reader's path. The root's path has no
    // segments, so a lone slash is shown in its place.
    root.Report("no cells");
    EXPECT_THAT(_problems, ElementsAre("content/items.json: /: expected object", "content/items.json: /: no cells"));
    EXPECT_EQ(root.ProblemCount(), 2u);
}

} // namespace
} // namespace Hearthly::Platform
