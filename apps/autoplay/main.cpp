#include "Autoplayer.h"
#include "CommandLine.h"
#include "GameMain.h"

#include <cstdlib>
#include <string>
#include <vector>

// hearthly-autoplay: the game played headless by the autoplayer. Its command line is the game's
// with --autoplay, which may be given or left out.
int main(int argc, char** argv)
{
    using namespace Hearthly::Merge::App;
    std::vector<std::string> args{"--autoplay"};
    args.insert(args.end(), argv + 1, argv + argc);
    GameMain::Program program;
    program.Player = [](const GameMain::HeadlessGame& game)
    {
        const Autoplayer::Settings settings{game.Command.AutoplayMinutes, game.Command.AutoplayReport,
                                            std::getenv("HEARTHLY_AUTOPLAY_TRACE") != nullptr};
        return Autoplayer(game.App, game.Shell, game.Clock, game.Loop, game.Log, settings).Run();
    };
    return GameMain::Run(args, program);
}
