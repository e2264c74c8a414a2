/*
 * Feeds argument lists to the command line parser and checks the options it fills in or the error
 * text it returns. An empty result means the line was accepted, while a refusal carries a message
 * meant for the user. Tests of accepted lines read the options afterwards; tests of refusals look
 * for a telling part of the message. Each parse gets a fresh Options, so a value left by one line
 * cannot pass for the result of another.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge::App
{
namespace
{

// Taking the list by value lets the tests write it as a braced literal and still hand Parse a
// named vector of its own.
std::optional<std::string> ParseArgs(std::vector<std::string> args, Options& options)
{
    return CommandLine::Parse(args, options);
}

TEST(CommandLineTest, ReadsTheHeadlessRun)
{
    Options options;
    auto error = ParseArgs(
        {"--headless", "--level", "l.tmj", "--seed", "42", "--data-dir", "d", "--frame-time", "--no-spawners",
         "--script", "s.txt"},
        options);
    // The message is streamed only when the assertion fails, which is just when the optional holds
    // one to dereference.
    ASSERT_FALSE(error) << *error;
    EXPECT_TRUE(options.Headless);
    EXPECT_EQ(options.Level, "l.tmj");
    EXPECT_EQ(options.Seed, 42u);
    EXPECT_EQ(options.DataDir, "d");
    EXPECT_EQ(options.Script, "s.txt");
    EXPECT_TRUE(options.ShowFrameTime);
    EXPECT_FALSE(options.Spawners);
    EXPECT_TRUE(Options{}.Spawners) << "seeds and stars are on unless switched off";
}

TEST(CommandLineTest, FrameStatsTakeAFileInAHeadlessRun)
{
    Options options;
    auto error = ParseArgs({"--headless", "--script", "s.txt", "--frame-stats", "out/frames.json"}, options);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(options.FrameStats, "out/frames.json");
    // A default-built Options shows that the path above came from the argument and not from a
    // preset.
    EXPECT_FALSE(Options{}.FrameStats);
}

TEST(CommandLineTest, SizeTakesWidthByHeightWithinBounds)
{
    Options options;
    ASSERT_FALSE(ParseArgs({"--headless", "--script", "s.txt", "--size", "360x640"}, options));
    EXPECT_EQ(options.WindowWidth, 360);
    EXPECT_EQ(options.WindowHeight, 640);
    EXPECT_FALSE(Options{}.WindowWidth) << "the portrait default unless given";
    // Most of these break the form: a side missing, a third number, a sign, a capital X, a space.
    // 100x640 and 360x5000 are well formed but out of bounds, and 99999999999 does not fit a
    // 32-bit int.
    for (const char* bad : {"360", "x640", "360x", "360x640x2", "-360x640", "360X640", "100x640", "360x5000",
                            " 360x640", "36 0x640", "99999999999x640"})
    {
        Options refused;
        const auto error = ParseArgs({"--size", bad}, refused);
        ASSERT_TRUE(error) << bad;
        EXPECT_NE(error->find("--size needs WIDTHxHEIGHT"), std::string::npos) << bad;
    }
    // With nothing after the option there is no value to quote, so only the refusal is checked.
    Options missing;
    EXPECT_TRUE(ParseArgs({"--size"}, missing));
}

TEST(CommandLineTest, CheckContentTakesAnOptionalFolder)
{
    Options bare;
    ASSERT_FALSE(ParseArgs({"--check-content"}, bare));
    EXPECT_TRUE(bare.CheckContent);
    // Without a folder the content directory set at build time stays in force.
    EXPECT_EQ(bare.ContentDir, HEARTHLY_CONTENT_DIR);

    Options folder;
    // The option after the folder shows that just one argument is taken as the folder and parsing
    // goes on behind it.
    ASSERT_FALSE(ParseArgs({"--check-content", "pack", "--version"}, folder));
    EXPECT_EQ(folder.ContentDir, "pack");
    EXPECT_TRUE(folder.ShowVersion);
}

TEST(CommandLineTest, ExportTextsNeedsAFile)
{
    Options options;
    ASSERT_FALSE(ParseArgs({"--export-texts", "texts.txt", "--content", "pack"}, options));
    EXPECT_EQ(options.ExportTexts, "texts.txt");
    EXPECT_EQ(options.ContentDir, "pack");
    Options missing;
    // Comparing the optional with the text demands the whole message, and an accepted line would
    // fail here too.
    EXPECT_EQ(ParseArgs({"--export-texts"}, missing), "--export-texts needs a file");
}

TEST(CommandLineTest, ReadsTheClockAndTheServer)
{
    Options options;
    ASSERT_FALSE(ParseArgs({"--headless", "--script", "s.txt", "--clock", "2025-03-01T08:30:00+01:00", "--server",
                            "http://127.0.0.1:7350"},
                           options));
    // The time stays as the text given, offset included, and is not converted to UTC.
    EXPECT_EQ(options.Clock, "2025-03-01T08:30:00+01:00");
    EXPECT_EQ(options.Server, "http://127.0.0.1:7350");
}

TEST(CommandLineTest, ReadsTheAutoplay)
{
    Options options;
    // Neither --headless nor --script is given: autoplay has to switch on the first by itself and
    // do without the second.
    auto error = ParseArgs({"--autoplay", "--minutes", "10", "--seed", "3", "--report", "r", "--content", "c"}, options);
    ASSERT_FALSE(error) << *error;
    EXPECT_TRUE(options.Autoplay);
    EXPECT_TRUE(options.Headless) << "the autoplayer plays offscreen on the virtual clock";
    EXPECT_EQ(options.AutoplayMinutes, 10);
    EXPECT_EQ(options.AutoplayReport, "r");
    EXPECT_EQ(options.Seed, 3u);
    EXPECT_FALSE(options.Script);
}

TEST(CommandLineTest, ReadsTheLanguage)
{
    Options options;
    auto error = ParseArgs({"--headless", "--script", "s.txt", "--language", "ru"}, options);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(options.Language, "ru");
    Options none;
    // An empty command line is valid, as is a start without any options.
    ASSERT_FALSE(ParseArgs({}, none));
    EXPECT_FALSE(none.Language) << "without it the saved choice or the system's holds";
}

TEST(CommandLineTest, RefusesBadCommandLines)
{
    // Each row is a command line and a part of the message it must bring. The seeds mark the edges
    // of an unsigned 32-bit number: -1 lies below it, 4294967296 is 2^32 and so one above the
    // largest, and 12abc has text after the digits. Other rows give a valid option without the
    // mode it depends on.
    const struct
    {
        std::vector<std::string> Args;
        const char* Says;
    } cases[] = {
        {{"--frobnicate"}, "unknown option: --frobnicate"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--content"}, "--content needs a folder"},
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--script", "s.txt"}, "--script runs only with --headless"},
        {{"--headless", "--script"}, "--script needs a file"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "4294967296"}, "--seed needs a whole number"},
        {{"--seed", "12abc"}, "--seed needs a whole number"},
        {{"--level"}, "--level needs a Tiled map file"},
        {{"--language"}, "--language needs a language code"},
        {{"--language", "DE"}, "--language needs a language code"},
        {{"--language", "de_DE"}, "--language needs a language code"},
        {{"--headless", "--script", "s.txt", "--clock", "tomorrow"}, "--clock needs a date and time"},
        {{"--clock", "2025-01-01T12:00:00+00:00"}, "--clock runs only with --headless"},
        {{"--server", "ftp://example"}, "--server needs a URL"},
        {{"--server"}, "--server needs a URL"},
        {{"--autoplay", "--minutes", "0"}, "--minutes needs a whole number of minutes above 0"},
        {{"--autoplay", "--minutes", "ten"}, "--minutes needs a whole number"},
        {{"--autoplay", "--report"}, "--report needs a folder"},
        {{"--minutes", "10"}, "--minutes and --report run only with --autoplay"},
        {{"--autoplay", "--script", "s.txt"}, "--autoplay plays by itself"},
        {{"--headless", "--script", "s.txt", "--frame-stats"}, "--frame-stats needs a file"},
        {{"--frame-stats", "f.json"}, "--frame-stats runs only with --headless --script"},
        {{"--autoplay", "--frame-stats", "f.json"}, "--frame-stats runs only with --headless --script"},
    };
    for (const auto& c : cases)
    {
        Options options;
        auto error = ParseArgs(c.Args, options);
        // This has to come before the search below, which dereferences the result.
        ASSERT_TRUE(error) << c.Says;
        EXPECT_NE(error->find(c.Says), std::string::npos) << *error;
    }
}

} // namespace
} // namespace Hearthly::Merge::App
