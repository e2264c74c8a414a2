/*
 * Feeds small tables, written as string literals, to the translation loader and looks at the
 * texts, the problem list and the return value. Two kinds of failure are kept apart: a bad header
 * makes the load return false with nothing stored, while a bad line is only reported and the load
 * still succeeds.
 */
#include "Platform/Localisation.h"

#include <gtest/gtest.h>

namespace Hearthly::Platform
{
namespace
{

TEST(LocalisationTest, ReadsKeysTextsAndEscapes)
{
    Localisation texts;
    std::vector<Localisation::TableProblem> problems;
    // Line endings mix CRLF and LF, and the last line has none. The first backslash splits key
    // from text and later ones start escapes, so a\\b in the table is read as a\b.
    ASSERT_TRUE(texts.LoadTable("\xEF\xBB\xBFKeys\\En\r\n"
                                "UI/Free\\Free\r\n"
                                "\r\n"
                                "Items/Log_Text\\Merge three.\\nThen more.\n"
                                "UI/Path\\a\\\\b and a \\\\\n"
                                "Dialogs/Empty\\\n"
                                "Game Messages/GameMessage_NoGems_Caption\\Not enough gems: {0}",
                                problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(texts.CurrentLanguage(), "En");
    const std::pair<const char*, const char*> cases[] = {
        {"UI/Free", "Free"},
        {"Items/Log_Text", "Merge three.\nThen more."},
        {"UI/Path", "a\\b and a \\"},
        {"Dialogs/Empty", ""},
        {"Game Messages/GameMessage_NoGems_Caption", "Not enough gems: {0}"},
    };
    for (auto [key, text] : cases)
    {
        ASSERT_NE(texts.TryGetTranslation(key), nullptr) << key;
        EXPECT_EQ(*texts.TryGetTranslation(key), text) << key;
    }
    EXPECT_EQ(texts.LineOf("Items/Log_Text"), 4u);
    // Only the pointer tells a missing key from an empty text: Dialogs/Empty gives a pointer to
    // "", and GetTranslation returns "" for both.
    EXPECT_EQ(texts.TryGetTranslation("UI/Missing"), nullptr);
    EXPECT_EQ(texts.GetTranslation("UI/Missing"), "");
}

TEST(LocalisationTest, BadLinesAreReportedAndSkipped)
{
    struct Case
    {
        const char* Line;
        const char* Problem;
    };
    const Case cases[] = {
        {"NoSeparator", "no backslash between key and text"},
        {"\\Text without key", "empty key"},
        {"UI/Tab\\a\\tb", "unknown escape \\t"},
        {"UI/End\\trailing \\", "a backslash at the end of the text"},
        {"UI/Free\\Again", "key \"UI/Free\" already has a text on line 2"},
    };
    for (const auto& c : cases)
    {
        Localisation texts;
        std::vector<Localisation::TableProblem> problems;
        ASSERT_TRUE(texts.LoadTable(std::string("Keys\\En\nUI/Free\\Free\n") + c.Line + "\nUI/Ok\\Ok\n", problems));
        ASSERT_EQ(problems.size(), 1u) << c.Line;
        EXPECT_EQ(problems[0].Line, 3u);
        // Compares only the start of the message, so its wording may go on after the expected
        // part.
        EXPECT_EQ(problems[0].What.substr(0, std::string(c.Problem).size()), c.Problem) << c.Line;
        // The lines around the bad one are kept, the first text of a repeated key wins.
        EXPECT_EQ(texts.GetTranslation("UI/Ok"), "Ok");
        EXPECT_EQ(texts.GetTranslation("UI/Free"), "Free");
    }
}

TEST(LocalisationTest, TableNeedsItsHeader)
{
    // In turn: no header at all, an entry in its place, no language, two languages, and a wrong
    // first word.
    for (const char* table : {"", "UI/Free\\Free\n", "Keys\n", "Keys\\En\\De\n", "Key\\En\n"})
    {
        Localisation texts;
        std::vector<Localisation::TableProblem> problems;
        EXPECT_FALSE(texts.LoadTable(table, problems)) << table;
        ASSERT_EQ(problems.size(), 1u) << table;
        EXPECT_EQ(problems[0].Line, 1u);
        EXPECT_EQ(texts.Count(), 0u);
    }
}

} // namespace
} // namespace Hearthly::Platform
