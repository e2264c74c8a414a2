/*
 * Runs the game inside a browser page. Start builds the content, logs, store, SDL shell, loop,
 * server connection and finally the app, which is given references to the earlier ones. Run then
 * hands Frame to the browser, and each frame takes input, updates, draws, syncs new save points
 * and reports to the page. The remaining methods serve the page's script and feed the app the same
 * kinds of events a desktop window would. Files written to the save folder last beyond the page
 * only once SyncSaves has been called, so saving comes before syncing throughout.
 */
#include "WebGame.h"

#include "GameApp.h"
#include "GameContent.h"
#include "SaveSlot.h"
#include "SdlClipboard.h"
#include "SdlShell.h"
#include "WebServerConnection.h"
#include "WindowedRunner.h"
#include "Platform/ConsoleLog.h"
#include "Platform/FileLog.h"
#include "Platform/Files.h"
#include "Platform/Json.h"
#include "Platform/Scheduler.h"
#include "Platform/SqliteKeyValueStore.h"
#include "Platform/SystemClock.h"
#include "Platform/TeeLog.h"
#include "Platform/Web/WebPage.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace Hearthly::Merge::App
{

std::unique_ptr<WebGame> WebGame::Start(const Options& options, const std::filesystem::path& dataFolder,
                                        std::string& error)
{
    std::unique_ptr<WebGame> game(new WebGame());
    std::vector<std::string> problems;
    std::optional<std::filesystem::path> level;
    if (options.Level)
    {
        level = *options.Level;
    }
    game->_content = GameContent::Load(options.ContentDir, level, problems);
    // Any problem stops the start, and the lines are joined so the page can show them together.
    if (!problems.empty())
    {
        error = "The game's content cannot be played:";
        for (const auto& line : problems)
        {
            error += "\n" + line;
        }
        return nullptr;
    }
    std::string folderError;
    // A custom level gets its own save folder, which keeps its progress apart from the main
    // game's. The log stays in dataFolder either way.
    const std::filesystem::path saveFolder = game->_content->IsCustomLevel()
                                                 ? SaveSlot::ForCustomLevel(dataFolder, *options.Level)
                                                 : dataFolder;
    if (!Platform::Files::CreateDirectories(saveFolder, &folderError))
    {
        error = "The save folder cannot be used: " + folderError;
        return nullptr;
    }
    game->_console = std::make_unique<Platform::ConsoleLog>();
    game->_file = std::make_unique<Platform::FileLog>(dataFolder / "hearthly.log", LogBytes);
    game->_log = std::make_unique<Platform::TeeLog>(
        std::initializer_list<Platform::ILog*>{game->_console.get(), game->_file.get()});
    game->_store = std::make_unique<Platform::SqliteKeyValueStore>(
        saveFolder / Platform::SqliteKeyValueStore::DefaultFileName, *game->_log);
    // The shell writes its own message into error, so the failure branch below only has to return.
    game->_shell = SdlShell::Start(false, game->_content->Pack().Sprites, *game->_log, error,
                                   options.WindowWidth.value_or(SdlShell::WindowWidth),
                                   options.WindowHeight.value_or(SdlShell::WindowHeight));
    if (!game->_shell)
    {
        return nullptr;
    }
    game->_clipboard = std::make_unique<SdlClipboard>();
    game->_clock = std::make_unique<Platform::SystemClock>();
    game->_loop = std::make_unique<Platform::Scheduler>(*game->_clock);
    const uint32_t seed = options.Seed.value_or(std::random_device{}());
    // With ?server= in the address the saves follow to the game server, else the game is offline.
    game->_server = std::make_unique<WebServerConnection>(options.Server, saveFolder, *game->_store, *game->_loop,
                                                          *game->_log, dataFolder);
    game->_app = std::make_unique<GameApp>(GameApp::Environment{
        *game->_log, *game->_clock, *game->_loop, game->_shell->Renderer(), game->_shell->Audio(), *game->_store,
        *game->_clipboard, game->_content->Pack(), *game->_content->Scene(), !game->_content->IsCustomLevel(), seed,
        options.ShowFrameTime, dataFolder, options.Spawners, saveFolder, nullptr, game->_server->Mirror()});
    return game;
}

WebGame::~WebGame()
{
    // _app is null when Start gave up early; there is nothing to quit or save then. Once this body
    // ends, members are destroyed in reverse order of declaration, so the app goes before the
    // store, loop and logs it refers to.
    if (_app)
    {
        _app->Quit();
        Platform::WebPage::SyncSaves();
    }
}

void WebGame::Run()
{
    // The page decides the size: a phone turned on its side is lower than a desktop window may be.
    SDL_SetWindowMinimumSize(_shell->Window().Handle(), 1, 1);
    // Without this the first frame would measure its time from 0 and start with the longest step
    // allowed.
    _last = _clock->NowMs();
    Platform::WebPage::RunFrames(&WebGame::FrameThunk, this);
}

void WebGame::FrameThunk(void* self)
{
    // The browser's loop takes a plain function and a pointer, so the object comes back as void*.
    static_cast<WebGame*>(self)->Frame();
}

void WebGame::Frame()
{
    const double started = Platform::WebPage::NowMs();
    std::vector<Platform::InputEvent> events;
    _shell->Input().Poll(events);
    for (const auto& event : events)
    {
        // A page is never quit: the menu's home button and the like leave the game running.
        _app->HandleInput(event);
    }
    const int64_t now = _clock->NowMs();
    // A clock that steps back gives 0, not a negative step, and a long stall counts as MaxFrameMs
    // at most, so the game does not leap ahead.
    const float dt = std::clamp(static_cast<float>(now - _last), 0.0f, WindowedRunner::MaxFrameMs);
    _last = now;
    _app->Update(dt);
    auto& renderer = _shell->Renderer();
    renderer.BeginFrame();
    _app->Draw();
    renderer.EndFrame();
    // Runs after the update, so a save made in this frame is synced in this frame.
    SyncAfterSavePoints();
    ReportState();
    Platform::WebPage::ReportFrame(Platform::WebPage::NowMs() - started);
}

void WebGame::SyncAfterSavePoints()
{
    auto& save = _app->SaveSystem();
    // Either counter moving means new data: with _commits at 3 and CommitCount() at 4, one sync
    // follows and later frames stay quiet until the next change. Several saves within a frame
    // share one sync.
    if (save.CommitCount() != _commits || save.BoardWriteCount() != _boardWrites)
    {
        _commits = save.CommitCount();
        _boardWrites = save.BoardWriteCount();
        Platform::WebPage::SyncSaves();
    }
}

void WebGame::ReportState()
{
    // 2 is playing, 1 is ready to play, 0 is neither. _state starts at -1, which matches none of
    // them, so the first frame always reports; after that only changes do.
    const int state = _app->IsPlaying() ? 2 : _app->IsReadyToPlay() ? 1 : 0;
    if (state != _state)
    {
        _state = state;
        Platform::WebPage::ReportState(state);
    }
}

std::string WebGame::Dump() const
{
    return Platform::Json::Dump(_app->Dump(), -1);
}

std::string WebGame::Press(std::string_view name)
{
    std::string whyNot;
    if (_app->PressButton(name, whyNot))
    {
        return {};
    }
    // An empty string means success to the script, so a refusal without a reason still needs some
    // text.
    return whyNot.empty() ? std::string("cannot press") : whyNot;
}

std::string WebGame::ServerState() const
{
    return _server ? _server->State() : std::string("null");
}

std::string WebGame::AudioState() const
{
    const auto& audio = _shell->Audio();
    return Platform::Json::Dump(nlohmann::json{{"available", audio.IsAvailable()},
                                               {"music_enabled", audio.IsMusicEnabled()},
                                               {"sounds_enabled", audio.IsSoundsEnabled()},
                                               {"music_playing", audio.IsMusicPlaying()}},
                                -1);
}

void WebGame::Back()
{
    // The back gesture or key is the phone's Esc: down and up, as a window delivers it.
    Platform::KeyEvent key;
    key.KeyCode = Platform::Key::Escape;
    _app->HandleInput(key);
    // The same event is sent again as the release, so that the key does not stay held.
    key.Down = false;
    _app->HandleInput(key);
}

void WebGame::Resize(int cssWidth, int cssHeight)
{
    // An unusable size is dropped and the last good one stays in force.
    if (cssWidth <= 0 || cssHeight <= 0)
    {
        return;
    }
    SDL_SetWindowSize(_shell->Window().Handle(), cssWidth, cssHeight);
    int width = 0;
    int height = 0;
    // The window is sized in CSS pixels but the app is told the renderer's output size, which can
    // be larger: on a high-DPI canvas with a ratio of 2, 400 by 800 becomes 800 by 1600.
    SDL_GetRendererOutputSize(SDL_GetRenderer(_shell->Window().Handle()), &width, &height);
    Platform::WindowEvent resized;
    resized.Kind = Platform::WindowEventKind::Resized;
    resized.Width = width;
    resized.Height = height;
    _app->HandleInput(resized);
}

void WebGame::SetHidden(bool hidden)
{
    // The page may announce the same state twice; only a real change saves or resumes.
    if (hidden == _hidden)
    {
        return;
    }
    _hidden = hidden;
    if (hidden)
    {
        // The page may never come back: everything is saved now, then written to IndexedDB.
        _app->OnFocusLost();
        Platform::WebPage::SyncSaves();
    }
    else
    {
        // Time spent hidden must not reach the next frame's step, so measuring starts afresh.
        _last = _clock->NowMs();
        _app->OnFocusGained();
    }
}

} // namespace Hearthly::Merge::App
