/*
 * Turns a command line into one run and its exit code: usage, version, content check, text export,
 * or a game played in a window, from a script or by a supplied player. Run settles the options and
 * the data folder, then calls one of the helpers above it. The game's helper first loads all that
 * can be refused (content, language, script), then builds folders, log, store, shell, clock, loop,
 * server connection and app in that order, since later ones take earlier ones. Code 2 marks a
 * refused command line, language or script; 1 a failure in content, files or start-up.
 */
#include "GameMain.h"

#include "CommandLine.h"
#include "Config/ContentChecker.h"
#include "Config/TaskTextsExport.h"
#include "Core/VersionProvider.h"
#include "FrameStats.h"
#include "GameApp.h"
#include "GameContent.h"
#include "HeadlessRunner.h"
#include "HeadlessScript.h"
#include "Platform/ConsoleLog.h"
#include "Platform/DataFolder.h"
#include "Platform/FileLog.h"
#include "Platform/Files.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Platform/Sdl/SdlFontGlyphs.h"
#include "Platform/Sdl/SdlRenderer.h"
#include "Platform/SqliteKeyValueStore.h"
#include "Platform/SystemClock.h"
#include "Platform/SystemLanguage.h"
#include "Platform/TeeLog.h"
#include "SaveSlot.h"
#include "ScratchFolder.h"
#include "SdlClipboard.h"
#include "SdlShell.h"
#include "ServerConnection.h"
#include "WindowedRunner.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace Hearthly;
using namespace Hearthly::Merge::App;

// Returns 0 only when the list of lines stays empty. Fonts that cannot be opened add a line too,
// so they alone make the result 1.
int CheckContent(const Options& options)
{
    // The texts are checked against the fonts the game draws them with.
    const Platform::RendererOptions renderer;
    std::string fontError;
    const auto fonts = Platform::SdlFontGlyphs::Open({renderer.TextFont, renderer.BoldFont}, fontError);
    // With no fonts the pointer passed is null and the check still runs, so the content's other
    // problems are listed in the same run.
    auto lines = Merge::Config::ContentChecker::LoadAndCheck(options.ContentDir, nullptr, fonts.get());
    if (!fonts)
    {
        lines.push_back(std::string(Merge::Config::ContentPack::TextsFolder) + ": /: " + fontError +
                        ", so no text's glyphs could be checked");
    }
    for (const auto& line : lines)
    {
        std::cout << line << "\n";
    }
    if (lines.empty())
    {
        std::cout << "Content " << options.ContentDir << ": no problems\n";
        return 0;
    }
    std::cout << "Content " << options.ContentDir << ": " << lines.size() << (lines.size() == 1 ? " problem" : " problems")
              << "\n";
    return 1;
}

// Merges the task and dialog texts of the content into a translation table.
int ExportTexts(const Options& options)
{
    std::vector<std::string> problems;
    auto pack = Merge::Config::ContentPack::Load(options.ContentDir, problems);
    // Load problems are printed but do not stop the export: whatever task graphs did load are
    // still written out.
    for (const auto& line : problems)
    {
        std::cerr << line << "\n";
    }
    // With no graph there is nothing to merge, so this returns before the table file is touched.
    if (pack->TaskGraphs.empty())
    {
        std::cerr << "hearthly: the content holds no task graph\n";
        return 1;
    }
    const auto pairs = Merge::Config::TaskTextsExport::TextsOf(pack->TaskGraphs);
    std::string error;
    if (!Merge::Config::TaskTextsExport::ExportToFile(*options.ExportTexts, pairs, error))
    {
        std::cerr << "hearthly: " << error << "\n";
        return 1;
    }
    std::cout << "Texts " << *options.ExportTexts << ": " << pairs.size() << " task and dialog texts\n";
    return 0;
}

// Locals are destroyed in reverse order, so the app goes before the server connection, loop,
// clock, shell, store and log it was given. Keep that order when adding a service.
int RunGame(const Options& options, const std::filesystem::path& dataFolder, const GameMain::Program& program)
{
    // Everything that can stop the game is checked before a window opens.
    std::vector<std::string> problems;
    std::optional<std::filesystem::path> level;
    if (options.Level)
    {
        level = *options.Level;
    }
    auto content = GameContent::Load(options.ContentDir, level, problems);
    // Past this check the scene pointer is not null, because Load reports a problem when it finds
    // no scene to play; the dereferences of Scene() below rely on it.
    if (!problems.empty())
    {
        std::cerr << "hearthly: the content cannot be played (" << options.ContentDir
                  << (options.Level ? ", level " + *options.Level : std::string()) << "):\n";
        for (const auto& line : problems)
        {
            std::cerr << line << "\n";
        }
        return 1;
    }
    const auto& translations = content->Pack().Translations;
    // English is accepted without a table of its own. With a single table "de", asking for "fr"
    // prints "it has en, de" and returns 2, while "en" and "de" go on.
    if (options.Language && *options.Language != "en" && !translations.contains(*options.Language))
    {
        std::string known = "en";
        for (const auto& [code, table] : translations)
        {
            known += ", " + code;
        }
        std::cerr << "hearthly: the content has no texts in \"" << *options.Language << "\" (it has " << known << ")\n";
        return 2;
    }

    std::vector<ScriptCommand> commands;
    // Only a scripted run reads a file; a window or the autoplayer leaves the commands empty. A
    // script that cannot be read or parsed ends the run before the log, store and shell exist.
    if (options.Headless && !options.Autoplay)
    {
        std::string error;
        auto text = Platform::Files::ReadAll(*options.Script, &error);
        if (!text)
        {
            std::cerr << "hearthly: cannot read the script: " << error << "\n";
            return 2;
        }
        auto parsed = HeadlessScript::Parse(*text, *options.Script, error);
        if (!parsed)
        {
            std::cerr << "hearthly: " << error << "\n";
            return 2;
        }
        commands = std::move(*parsed);
    }

    std::string folderError;
    // The folder has to exist before the log file is opened in it.
    if (!Platform::Files::CreateDirectories(dataFolder, &folderError))
    {
        std::cerr << "hearthly: cannot use the data folder: " << folderError << "\n";
        return 1;
    }
    Platform::ConsoleLog console;
    Platform::FileLog file(dataFolder / "hearthly.log", GameMain::LogBytes);
    Platform::TeeLog log{&console, &file};
    // A level of one's own is a game of its own: it never writes over the shipped game's saves.
    const std::filesystem::path saveFolder =
        content->HasOwnSaveSlot() ? SaveSlot::ForCustomLevel(dataFolder, *options.Level) : dataFolder;
    // For the shipped game this is the data folder again. An own slot exists only when a level was
    // given, which is why the level can be dereferenced above.
    if (!Platform::Files::CreateDirectories(saveFolder, &folderError))
    {
        std::cerr << "hearthly: cannot use the data folder: " << folderError << "\n";
        return 1;
    }
    // Only the saves move to the slot's folder; hearthly.log stays in the data folder whichever
    // level is played.
    Platform::SqliteKeyValueStore store(saveFolder / Platform::SqliteKeyValueStore::DefaultFileName, log);

    std::string error;
    auto shell = SdlShell::Start(options.Headless, content->Pack().Sprites, log, error,
                                 options.WindowWidth.value_or(SdlShell::WindowWidth),
                                 options.WindowHeight.value_or(SdlShell::WindowHeight));
    if (!shell)
    {
        std::cerr << "hearthly: " << error << "\n";
        return 1;
    }

    // Headless runs repeat exactly: the same seed unless one is given.
    const uint32_t seed = options.Seed.value_or(options.Headless ? 1u : std::random_device{}());
    SdlClipboard clipboard;
    if (options.Headless)
    {
        // The virtual clock starts at a fixed date unless one is given, so runs repeat exactly.
        Platform::ManualClock clock(0, options.Clock ? *Platform::LocalDateTime::ParseIso(*options.Clock)
                                                     : Platform::ManualClock::DefaultStartDate());
        Platform::Scheduler loop(clock);
        // Built before the app, which takes the connection's mirror as one of its services.
        ServerConnection server(options.Server, saveFolder, store, loop, log, dataFolder);
        GameApp app({log, clock, loop, shell->Renderer(), shell->Audio(), store, clipboard, content->Pack(),
                     *content->Scene(), !content->IsCustomLevel(), seed, options.ShowFrameTime, dataFolder,
                     options.Spawners, saveFolder, nullptr, server.Mirror(),
                     // Headless runs repeat exactly: English unless a language is asked for.
                     {}, options.Language.value_or("")});
        // The player's exit code is returned as it is; the runner, frame figures and closing steps
        // below belong to scripted runs. Run has already refused a program without a player, so
        // the call has a target.
        if (options.Autoplay)
        {
            return program.Player({app, *shell, clock, loop, log, options});
        }
        HeadlessRunner runner(app, *shell, clock, loop, log);
        FrameStats stats(program.Allocations);
        if (options.FrameStats)
        {
            runner.SetFrameStats(&stats);
        }
        int code = runner.Run(commands, *options.Script);
        if (options.FrameStats)
        {
            std::string error;
            if (!stats.Write(*options.FrameStats, error))
            {
                std::cerr << "hearthly: the frame figures could not be written: " << error << "\n";
                // A failed write turns success into 1 but keeps a failure the script already had:
                // 0 becomes 1, 3 stays 3.
                code = code == 0 ? 1 : code;
            }
        }
        // The end of the script is the player's quit: the last save point, then its upload.
        app.Quit();
        server.FinishUploads();
        return code;
    }
    // A window runs on real time, and its app is also given the environment's language, which a
    // headless run leaves out to stay repeatable.
    Platform::SystemClock clock;
    Platform::Scheduler loop(clock);
    ServerConnection server(options.Server, saveFolder, store, loop, log, dataFolder);
    GameApp app({log, clock, loop, shell->Renderer(), shell->Audio(), store, clipboard, content->Pack(),
                 *content->Scene(), !content->IsCustomLevel(), seed, options.ShowFrameTime, dataFolder,
                 options.Spawners, saveFolder, nullptr, server.Mirror(),
                 Platform::SystemLanguage::FromEnvironment(), options.Language.value_or("")});
    WindowedRunner runner(app, *shell, clock);
    const int code = runner.Run();
    // Quitting comes first, as in a scripted run: it makes the last save, which the uploads then
    // have to carry.
    app.Quit();
    server.FinishUploads();
    return code;
}

} // namespace

namespace Hearthly::Merge::App
{

int GameMain::Run(const std::vector<std::string>& args, const Program& program)
{
    // A peer that closes its end mid-answer must fail that request, not end the game: the HTTP
    // library writes to sockets without MSG_NOSIGNAL.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    // A wrong command line prints the usage to the error stream and returns 2; usage that was
    // asked for goes to standard output with 0.
    if (auto error = CommandLine::Parse(args, options))
    {
        std::cerr << "hearthly: " << *error << "\n";
        CommandLine::PrintUsage(std::cerr);
        return 2;
    }
    if (options.ShowHelp)
    {
        CommandLine::PrintUsage(std::cout);
        return 0;
    }
    // Calling an empty std::function throws, so a missing player is refused here, before any
    // folder is made.
    if (options.Autoplay && !program.Player)
    {
        std::cerr << "hearthly: the autoplayer is a program of its own: " << AutoplayerProgram
                  << " [--minutes N] [--seed N] [--report DIR] [--content DIR] [--data-dir DIR]\n";
        return 2;
    }
    // Declared at this level so that the scratch folder's owner outlives RunGame and the log and
    // store opened inside the folder.
    std::unique_ptr<ScratchFolder> scratch;
    std::optional<std::filesystem::path> dataDir;
    if (options.DataDir)
    {
        dataDir = *options.DataDir;
    }
    else if (options.Headless && !options.CheckContent && !options.ShowVersion)
    {
        // A headless game without --data-dir gets a folder of its own, so it neither reads nor
        // changes the player's saves. Checking content or showing the version plays nothing and
        // makes none.
        scratch = std::make_unique<ScratchFolder>();
        if (scratch->Path().empty())
        {
            std::cerr << "hearthly: cannot make a scratch data folder; give one with --data-dir DIR\n";
            return 1;
        }
        dataDir = scratch->Path();
    }
    // Without --data-dir a windowed game passes an empty optional here and leaves the choice of
    // folder to Resolve.
    const std::filesystem::path dataFolder = Platform::DataFolder::Resolve(dataDir);
    std::cout << "Hearthly Merge " << HEARTHLY_VERSION << "\n"
              << "Data version " << Merge::VersionProvider::Version << "\n"
              << "Data folder " << dataFolder.string() << "\n";
    // The three lines above are the whole answer to --version. The order of these tests also ranks
    // the options: version before check, check before export, and a game only when none of them is
    // set.
    if (options.ShowVersion)
    {
        return 0;
    }
    if (options.CheckContent)
    {
        return CheckContent(options);
    }
    if (options.ExportTexts)
    {
        return ExportTexts(options);
    }
    return RunGame(options, dataFolder, program);
}

} // namespace Hearthly::Merge::App
