/*
 * Feeds script text to the parser and checks the command list or the error that comes back; no
 * command is carried out here. Parse takes the text, a file name for its messages and an error
 * string to fill, and its result tests as false when a line was refused. One command struct serves
 * every kind, so a test looks at the fields that its kind fills: From and To for positions, Amount
 * for numbers, Which for the cheated counter, and Path for a name or a file.
 */
#include "HeadlessScript.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge::App
{
namespace
{

using Kind = ScriptCommand::Kind;

// Two of the fifteen lines, the comment and the blank one, yield nothing, so thirteen commands
// come back in script order. The indexes below depend on that order: a line added in the middle
// shifts all that follow, one added at the end does not.
TEST(HeadlessScriptTest, ReadsEveryCommand)
{
    // Besides the plain forms, the text holds a comment after arguments, a CRLF line end and an
    // upper-case file extension, and none of them may cause a refusal.
    const std::string text = "# a comment line\n"
                             "down 1 2\n"
                             "move px 270.5 900   # pixels\n"
                             "up -1 0\n"
                             "\n"
                             "tap 3 4\r\n"
                             "drag 0 0 4 2\n"
                             "drag px 10 20 30 40\n"
                             "wait 1500\n"
                             "cheat coins 100\n"
                             "cheat xp 0\n"
                             "screenshot out/board.PNG\n"
                             "dump board.json\n"
                             "press hud.storage\n"
                             "cheat seeds 1\n";
    std::string error;
    auto commands = HeadlessScript::Parse(text, "s.txt", error);
    // ASSERT rather than EXPECT, because the result is dereferenced below and a refused script has
    // no list to read.
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 13u);
    const auto& c = *commands;

    EXPECT_EQ(c[0].What, Kind::Down);
    EXPECT_EQ(c[0].Line, 2);
    EXPECT_FALSE(c[0].Pixels);
    EXPECT_EQ(c[0].From, (Platform::Vector2{1, 2}));

    EXPECT_EQ(c[1].What, Kind::Move);
    EXPECT_TRUE(c[1].Pixels);
    // Pixel positions may have fractions, cells may not. 270.5 has an exact float value, so
    // comparing for equality is sound.
    EXPECT_EQ(c[1].From, (Platform::Vector2{270.5f, 900}));

    EXPECT_EQ(c[2].What, Kind::Up);
    // A negative cell is accepted: Parse is given no board to check a position against.
    EXPECT_EQ(c[2].From, (Platform::Vector2{-1, 0}));
    EXPECT_EQ(c[3].What, Kind::Tap);
    EXPECT_EQ(c[3].Line, 6);

    EXPECT_EQ(c[4].What, Kind::Drag);
    EXPECT_EQ(c[4].From, (Platform::Vector2{0, 0}));
    EXPECT_EQ(c[4].To, (Platform::Vector2{4, 2}));
    EXPECT_TRUE(c[5].Pixels);
    EXPECT_EQ(c[5].To, (Platform::Vector2{30, 40}));

    EXPECT_EQ(c[6].What, Kind::Wait);
    EXPECT_EQ(c[6].Amount, 1500);
    EXPECT_EQ(c[7].What, Kind::Cheat);
    EXPECT_EQ(c[7].Which, ScriptCommand::Counter::Coins);
    EXPECT_EQ(c[7].Amount, 100);
    EXPECT_EQ(c[8].Which, ScriptCommand::Counter::Xp);
    EXPECT_EQ(c[9].What, Kind::Screenshot);
    EXPECT_EQ(c[9].Path, "out/board.PNG");
    EXPECT_EQ(c[10].What, Kind::Dump);
    EXPECT_EQ(c[10].Path, "board.json");
    EXPECT_EQ(c[11].What, Kind::Press);
    EXPECT_EQ(c[11].Path, "hud.storage");
    EXPECT_EQ(c[12].What, Kind::Cheat);
    EXPECT_EQ(c[12].Which, ScriptCommand::Counter::Seeds);
}

TEST(HeadlessScriptTest, ReadsTheEconomyAndKeyCommands)
{
    std::string error;
    auto commands = HeadlessScript::Parse("cheat house ChickenCoop -1\n"
                                          "cheat upgrade SheriffHouse 90\n"
                                          "away 3600\n"
                                          "key back\n",
                                          "s.txt", error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 4u);
    const auto& c = *commands;
    EXPECT_EQ(c[0].What, Kind::CheatHouse);
    // A house name travels in Path, and -1 is the lowest level that the house cheat takes.
    EXPECT_EQ(c[0].Path, "ChickenCoop");
    EXPECT_EQ(c[0].Amount, -1);
    EXPECT_EQ(c[1].What, Kind::CheatUpgrade);
    EXPECT_EQ(c[1].Path, "SheriffHouse");
    EXPECT_EQ(c[1].Amount, 90);
    EXPECT_EQ(c[2].What, Kind::Away);
    EXPECT_EQ(c[2].Amount, 3600);
    EXPECT_EQ(c[3].What, Kind::Key);
    EXPECT_EQ(c[3].Path, "back");
}

TEST(HeadlessScriptTest, AnEmptyScriptHasNoCommands)
{
    std::string error;
    // Blank, tab-only and indented comment lines are skipped. The result must still be a list,
    // though an empty one, since no list at all means a refused script.
    auto commands = HeadlessScript::Parse("\n  # nothing\n\t\n", "s.txt", error);
    ASSERT_TRUE(commands);
    EXPECT_TRUE(commands->empty());
}

// The first line it cannot read stops the script, and the message names that line.
TEST(HeadlessScriptTest, RefusesLinesItCannotRead)
{
    const struct
    {
        const char* Line;
        // A fragment that the message must contain, not the whole message, so the wording around
        // it may change.
        const char* Says;
    } cases[] = {
        {"tapp 1 2", "unknown command 'tapp'"},
        {"tap 1", "expected 'tap COLUMN ROW'"},
        {"tap 1 2 3", "expected 'tap COLUMN ROW'"},
        {"down 1.5 2", "'1.5' is not a cell column or row"},
        {"down +1 2", "'+1' is not a cell column or row"},
        {"down px 1 two", "'two' is not a number of pixels"},
        {"down px nan 2", "'nan' is not a number of pixels"},
        {"drag 0 0 1", "expected 'drag COLUMN1 ROW1 COLUMN2 ROW2'"},
        {"wait", "expected 'wait MS'"},
        {"wait -5", "expected 'wait MS'"},
        {"wait 99999999999", "expected 'wait MS'"},
        {"cheat diamonds 5", "expected 'cheat coins|gems|energy|xp N'"},
        {"cheat coins -5", "expected 'cheat coins|gems|energy|xp N'"},
        {"cheat coins", "expected 'cheat coins|gems|energy|xp N'"},
        {"away", "expected 'away SECONDS'"},
        {"away -1", "expected 'away SECONDS'"},
        {"away 1.5", "expected 'away SECONDS'"},
        {"away 99999999999", "expected 'away SECONDS'"},
        {"screenshot shot.bmp", "expected 'screenshot FILE.png'"},
        {"screenshot", "expected 'screenshot FILE.png'"},
        {"dump a.json b.json", "expected 'dump FILE.json'"},
        {"press", "expected 'press NAME'"},
        {"cheat house Barn 1", "'Barn' is no house"},
        {"cheat house Storage 19", "expected 'cheat house NAME LEVEL' with LEVEL a whole number from -1 to 18"},
        {"cheat house Storage", "expected 'cheat house NAME LEVEL'"},
        {"cheat upgrade Storage -5", "expected 'cheat upgrade NAME SECONDS'"},
        {"away", "expected 'away SECONDS'"},
        {"away -1", "expected 'away SECONDS'"},
        {"away 99999999", "expected 'away SECONDS'"},
        {"press hud.storage panel.action", "expected 'press NAME'"},
        {"press hud/../storage", "expected 'press NAME'"},
        {"key", "expected 'key back'"},
        {"key escape", "expected 'key back'"},
        {"key back back", "expected 'key back'"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        // The bad line is always the third. The good lines around it show that the number in the
        // message is that of the failing line, and that a valid line afterwards does not rescue
        // the script.
        const std::string text = std::string("wait 10\n# fine so far\n") + c.Line + "\nwait 10\n";
        EXPECT_FALSE(HeadlessScript::Parse(text, "run.txt", error)) << c.Line;
        // rfind with position 0 can match only at the very start, so this tests for the prefix.
        EXPECT_EQ(error.rfind("run.txt:3: ", 0), 0u) << c.Line << " -> " << error;
        EXPECT_NE(error.find(c.Says), std::string::npos) << c.Line << " -> " << error;
    }
}

TEST(HeadlessScriptTest, AwayTakesWholeSecondsUpToAYear)
{
    std::string error;
    auto commands = HeadlessScript::Parse("away 90000\naway 0\n", "s.txt", error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 2u);
    EXPECT_EQ((*commands)[0].What, ScriptCommand::Kind::Away);
    EXPECT_EQ((*commands)[0].Amount, 90000);
    EXPECT_EQ((*commands)[1].Amount, 0);
    // The limit itself passes and one second more is refused. This text has no line break at its
    // end, so the last line must be read without one.
    EXPECT_TRUE(HeadlessScript::Parse("away " + std::to_string(HeadlessScript::MaxAwaySeconds), "s.txt", error));
    EXPECT_FALSE(HeadlessScript::Parse("away " + std::to_string(HeadlessScript::MaxAwaySeconds + 1), "s.txt", error));
}

} // namespace
} // namespace Hearthly::Merge::App
