#pragma once

#include "CommandLine.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Hearthly::Platform
{
class ConsoleLog;
class FileLog;
class TeeLog;
class SqliteKeyValueStore;
class SystemClock;
class Scheduler;
class WebPage;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::App
{

class GameApp;
class GameContent;
class SdlClipboard;
class SdlShell;
class WebServerConnection;

// The game in a browser page. The page owns the run loop (one frame per animation frame, through
// emscripten's main loop), so everything the game needs lives here, on the heap, from the start
// until the page goes away: leaving main() must not destroy any of it. A page is never quit; it
// is hidden or left, and then a save point is taken and the save folder synced to IndexedDB.
class WebGame
{
public:
    // nullptr, with the message for the page, when the content or SDL cannot start.
    static std::unique_ptr<WebGame> Start(const Options& options, const std::filesystem::path& dataFolder,
                                          std::string& error);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Hands the frames to the browser; returns at once.
    void Run();

    // --- the page's script (hearthly.dump(), hearthly.press(NAME), the back key, resizes) ---
    std::string Dump() const;
    // Empty when pressed, else why not.
    std::string Press(std::string_view name);
    // The game server connection for the page's script (WebServerConnection::State).
    std::string ServerState() const;
    // The game's sound as its audio backend sees it, for the page's script: {"available",
    // "music_enabled", "sounds_enabled", "music_playing"}. Whether it is heard is the page's part.
    std::string AudioState() const;
    void Back();
    void Resize(int cssWidth, int cssHeight);
    // The page is hidden (true) or shown again.
    void SetHidden(bool hidden);

    // The most the game's log keeps in the save folder (IndexedDB), twice: the file and the one
    // before it. Every sync writes the whole changed file again, and a phone's storage is small.
    static constexpr std::uintmax_t LogBytes = 64 * 1024;

private:
    WebGame() = default;
    static void FrameThunk(void* self);
    void Frame();
    // The save folder goes to IndexedDB after every save point.
    void SyncAfterSavePoints();
    void ReportState();

    std::unique_ptr<GameContent> _content;
    std::unique_ptr<Platform::ConsoleLog> _console;
    std::unique_ptr<Platform::FileLog> _file;
    std::unique_ptr<Platform::TeeLog> _log;
    std::unique_ptr<Platform::SqliteKeyValueStore> _store;
    std::unique_ptr<SdlShell> _shell;
    std::unique_ptr<SdlClipboard> _clipboard;
    std::unique_ptr<Platform::SystemClock> _clock;
    std::unique_ptr<Platform::Scheduler> _loop;
    std::unique_ptr<WebServerConnection> _server;
    std::unique_ptr<GameApp> _app;
    std::unique_ptr<Platform::WebPage> _page;
    int64_t _last = 0;
    int64_t _commits = -1;
    int64_t _boardWrites = -1;
    int _state = -1;
    bool _hidden = false;
};

} // namespace Hearthly::Merge::App
