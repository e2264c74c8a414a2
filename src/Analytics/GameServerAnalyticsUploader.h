#pragma once

#include "Analytics/IAnalyticsUploader.h"
#include "Platform/GameServer/RetryBackoff.h"
#include "Platform/Scheduler.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
class IGameServerClient;
class ILog;
struct GameServerAnalyticsResult;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

// Sends the analytics file's new lines to the game server, a batch at a time. The file is the
// outbox: how far the server has it is kept in a small file of the data folder, written
// atomically, so a restart resends nothing the server took and loses nothing it did not. A batch
// keeps its bounds and id until the server takes it, so a batch whose answer was lost goes again
// unchanged and the server sees a repeat. The file rotating to "<name>.1" is followed: a file is
// known by its first line. Failures are retried with the client's back-off on the run loop;
// the network work is the client's, off the main thread. A failure is logged once per run of
// failures; it never reaches the game.
class GameServerAnalyticsUploader final : public IAnalyticsUploader
{
  public:
    static constexpr const char* PositionFileName = "analytics-upload.json";
    // Well under the server's 256 KiB once the lines are escaped into the request.
    static constexpr size_t DefaultMaxBatchBytes = 96 * 1024;
    static constexpr size_t DefaultMaxBatchLines = 500;

    GameServerAnalyticsUploader(Platform::IGameServerClient& client, Platform::Scheduler& loop, Platform::ILog& log,
                                std::filesystem::path analyticsFile, std::filesystem::path positionFile,
                                int64_t retryBaseMs = 500, int64_t retryMaxMs = 30000,
                                size_t maxBatchBytes = DefaultMaxBatchBytes,
                                size_t maxBatchLines = DefaultMaxBatchLines);
    ~GameServerAnalyticsUploader() override;
    GameServerAnalyticsUploader(const GameServerAnalyticsUploader&) = delete;
    GameServerAnalyticsUploader& operator=(const GameServerAnalyticsUploader&) = delete;

    // The batch is already in the analytics file: this sends whatever of the file is new. done
    // hears of the next attempt (ok once everything written so far is on the server).
    void Upload(std::string batch, std::function<void(bool ok, const std::string& error)> done) override;

    bool Busy() const { return _inFlight || _retry != 0; }
    int64_t BatchesTaken() const { return _taken; }

  private:
    // Where the server has the file up to, and the batch on its way if any.
    struct Position
    {
        std::string Head;   // first line of the file being read ("" before anything was sent)
        int64_t Offset = 0; // bytes of that file the server has
        int64_t End = 0;    // end of the batch on its way (0: none)
    };

    void Pump();
    void Send(const std::string& lines);
    void OnAnswer(const Platform::GameServerAnalyticsResult& result);
    void Finish(bool ok, const std::string& error);
    bool LoadPosition();
    bool SavePosition();
    // The file the position points into, or nullopt when nothing is left to send anywhere.
    std::optional<std::filesystem::path> SourceFile();
    std::string BatchId() const;

    Platform::IGameServerClient& _client;
    Platform::Scheduler& _loop;
    Platform::ILog& _log;
    std::filesystem::path _file;
    std::filesystem::path _positionFile;
    size_t _maxBatchBytes;
    size_t _maxBatchLines;
    Position _position;
    bool _inFlight = false;
    Platform::TimerId _retry = 0;
    Platform::RetryBackoff _backoff;
    std::mt19937 _random;
    std::vector<std::function<void(bool, const std::string&)>> _waiting;
    bool _failureReported = false; // one line per run of failures
    bool _positionErrorReported = false;
    int64_t _taken = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Hearthly::Merge
