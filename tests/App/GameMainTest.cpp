/*
 * Runs `GameMain::Run` in-process on hand-written command lines and judges it by exit code,
 * captured output and what lands on disk. The fixture gives each test its own temporary folder,
 * and the data folder named on the command line lies inside it. One test passes a program without
 * a `Player`, the other supplies one and checks what it is handed.
 */
#include "GameMain.h"

#include "CommandLine.h"
#include "GameApp.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Hearthly::Merge::App
{
namespace
{

class GameMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // `mkdtemp` overwrites the six X's in place, so the pattern must be a writable string, and
        // `_folder` can be taken from it only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "hearthly-gamemain-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override
    {
        // The `error_code` overload keeps a failed clean-up from throwing out of the teardown.
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

    std::filesystem::path _folder;
};

TEST_F(GameMainTest, TheGameRefusesToAutoplayAndNamesTheProgramThatDoes)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = GameMain::Run({"--autoplay", "--minutes", "5", "--data-dir", (_folder / "data").string()}, {});
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(code, 2) << "a command line the program cannot run";
    EXPECT_NE(err.find("hearthly-autoplay"), std::string::npos) << err;
    EXPECT_EQ(out, "") << "refused before anything is read or made";
    EXPECT_FALSE(std::filesystem::exists(_folder / "data")) << "no data folder for a refused run";
}

TEST_F(GameMainTest, TheAutoplayersProgramGetsTheStartedGameWithItsCommandLine)
{
    int calls = 0;
    GameMain::Program program;
    program.Player = [&](const GameMain::HeadlessGame& game)
    {
        ++calls;
        EXPECT_EQ(game.Command.AutoplayMinutes, 7);
        EXPECT_EQ(game.Command.AutoplayReport, (_folder / "report").string());
        EXPECT_EQ(game.Command.Seed, 3u);
        // 5 differs from both 0 and the refusal's 2, so it can only have come from here.
        return 5;
    };
    testing::internal::CaptureStdout();
    const int code = GameMain::Run({"--autoplay", "--minutes", "7", "--seed", "3", "--report",
                                    (_folder / "report").string(), "--data-dir", (_folder / "data").string()},
                                   program);
    const std::string out = testing::internal::GetCapturedStdout();

    // Without this count, a player that was never called would skip the checks inside the lambda
    // unnoticed.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, 5) << "the player's exit code is the program's";
    EXPECT_NE(out.find("Data folder " + (_folder / "data").string()), std::string::npos) << out;
}

} // namespace
} // namespace Hearthly::Merge::App
