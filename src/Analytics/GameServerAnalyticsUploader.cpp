#include "Analytics/GameServerAnalyticsUploader.h"

#include "Platform/Files.h"
#include "Platform/IGameServerClient.h"
#include "Platform/ILog.h"
#include "Platform/Json.h"

#include <cstdio>
#include <fstream>

namespace Hearthly::Merge
{

namespace
{

// Up to max bytes of a file from an offset; "" when it can not be read.
std::string ReadFrom(const std::filesystem::path& path, int64_t offset, size_t max)
{
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.seekg(offset))
        return {};
    std::string bytes(max, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(max));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

std::string Head(const std::filesystem::path& path)
{
    const std::string start = ReadFrom(path, 0, 4096);
    const size_t end = start.find('\n');
    return end == std::string::npos ? std::string() : start.substr(0, end);
}

// The same on every machine and build, unlike std::hash: batch ids must survive restarts.
uint64_t Fnv1a(const std::string& text)
{
    uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ULL;
    return hash;
}

// The lines of a piece of the file that the server takes: each one JSON object. A line broken by
// a crash stays in the local file only, rather than blocking every batch after it.
std::string ValidLines(const std::string& bytes, size_t& dropped)
{
    std::string lines;
    dropped = 0;
    for (size_t start = 0; start < bytes.size();)
    {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string_view line = std::string_view(bytes).substr(start, end - start);
        std::string error;
        const auto parsed = Platform::Json::Parse(line, "analytics line", 8, &error);
        if (parsed && parsed->is_object() && line.find('\0') == std::string_view::npos)
            lines.append(line).push_back('\n');
        else
            ++dropped;
        start = end + 1;
    }
    return lines;
}

bool Retryable(int status)
{
    // 404: a server from before the analytics endpoint; the batches wait for its update.
    return status == 0 || status == 401 || status == 404 || status == 408 || status == 429 || status >= 500;
}

} // namespace

GameServerAnalyticsUploader::GameServerAnalyticsUploader(Platform::IGameServerClient& client,
                                                         Platform::Scheduler& loop, Platform::ILog& log,
                                                         std::filesystem::path analyticsFile,
                                                         std::filesystem::path positionFile, int64_t retryBaseMs,
                                                         int64_t retryMaxMs, size_t maxBatchBytes,
                                                         size_t maxBatchLines)
    : _client(client), _loop(loop), _log(log), _file(std::move(analyticsFile)),
      _positionFile(std::move(positionFile)), _maxBatchBytes(maxBatchBytes), _maxBatchLines(maxBatchLines),
      _backoff(retryBaseMs, retryMaxMs), _random(std::random_device{}())
{
    LoadPosition();
    // What an earlier run wrote and did not get across goes first.
    _loop.Post(
        [this, alive = std::weak_ptr<bool>(_alive)]
        {
            if (!alive.expired())
                Pump();
        });
}

GameServerAnalyticsUploader::~GameServerAnalyticsUploader()
{
    if (_retry != 0)
        _loop.Cancel(_retry);
}

void GameServerAnalyticsUploader::Upload(std::string, std::function<void(bool ok, const std::string& error)> done)
{
    if (done)
        _waiting.push_back(std::move(done));
    Pump();
}

bool GameServerAnalyticsUploader::LoadPosition()
{
    // Writes cut off by a crash leave temporary files that nothing reads.
    Platform::Files::RemoveTemporaries(_positionFile);
    if (!Platform::Files::Exists(_positionFile))
        return true;
    std::string error;
    const auto text = Platform::Files::ReadAll(_positionFile, &error);
    const auto json = text ? Platform::Json::Parse(*text, _positionFile.string(), &error) : std::nullopt;
    const auto* head = json && json->is_object() && json->contains("head") && (*json)["head"].is_string()
                           ? (*json)["head"].get_ptr<const std::string*>()
                           : nullptr;
    auto number = [&](const char* name) -> std::optional<int64_t>
    {
        if (!json || !json->is_object() || !json->contains(name) || !(*json)[name].is_number_integer())
            return std::nullopt;
        const int64_t value = (*json)[name].get<int64_t>();
        return value >= 0 ? std::optional(value) : std::nullopt;
    };
    const auto offset = number("offset");
    const auto end = number("end");
    if (head == nullptr || !offset || !end || (*end != 0 && *end <= *offset))
    {
        // Starting over resends lines rather than losing them; the server keeps repeats apart by id.
        _log.Error("Analytics upload position unreadable, starting over: " +
                   (error.empty() ? _positionFile.string() : error));
        return false;
    }
    _position = {*head, *offset, *end};
    return true;
}

bool GameServerAnalyticsUploader::SavePosition()
{
    const std::string text = Platform::Json::Dump(
        nlohmann::json{{"head", _position.Head}, {"offset", _position.Offset}, {"end", _position.End}});
    std::string error;
    if (Platform::Files::WriteAtomic(_positionFile, text, &error))
    {
        _positionErrorReported = false;
        return true;
    }
    if (!_positionErrorReported)
    {
        _positionErrorReported = true;
        _log.Error("Analytics upload position can not be kept: " + error);
    }
    return false;
}

std::optional<std::filesystem::path> GameServerAnalyticsUploader::SourceFile()
{
    const std::filesystem::path rotated = _file.string() + ".1";
    const std::string current = Head(_file);
    if (_position.Head.empty())
    {
        // Nothing sent yet: the older file first, when there is one.
        if (const std::string old = Head(rotated); !old.empty())
        {
            _position.Head = old;
            return rotated;
        }
    }
    if (_position.Head.empty() || _position.Head == current)
    {
        if (current.empty())
            return std::nullopt;
        _position.Head = current;
        return _file;
    }
    if (_position.Head == Head(rotated))
    {
        std::error_code code;
        const auto size = std::filesystem::file_size(rotated, code);
        if (!code && (_position.End != 0 || _position.Offset < static_cast<int64_t>(size)))
            return rotated;
        // The old file is done and the new one has no line yet: stay at the old file's end, or it
        // would look unsent.
        if (current.empty())
            return std::nullopt;
    }
    else
        _log.Error("Analytics rotated twice before its lines were sent; some are only in the data folder");
    // Done with the old file (or it is gone): the current one from its start.
    _position = {current, 0, 0};
    SavePosition();
    return current.empty() ? std::nullopt : std::optional(_file);
}

std::string GameServerAnalyticsUploader::BatchId() const
{
    char hash[17];
    std::snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(Fnv1a(_position.Head)));
    return std::string(hash) + "-" + std::to_string(_position.Offset) + "-" + std::to_string(_position.End);
}

void GameServerAnalyticsUploader::Pump()
{
    while (!_inFlight && _retry == 0)
    {
        const auto source = SourceFile();
        if (!source)
            return Finish(true, {});
        if (_position.End == 0)
        {
            // A new batch: whole lines only, up to the limits.
            const std::string bytes = ReadFrom(*source, _position.Offset, _maxBatchBytes);
            size_t end = 0;
            size_t lines = 0;
            for (size_t at = bytes.find('\n'); at != std::string::npos && lines < _maxBatchLines;
                 at = bytes.find('\n', end))
            {
                end = at + 1;
                ++lines;
            }
            if (lines == 0 && *source != _file)
            {
                // The end of a rotated file cut off by a crash: on to the current file.
                const std::string head = Head(_file);
                if (head.empty())
                    return Finish(true, {});
                _position = {head, 0, 0};
                SavePosition();
                continue;
            }
            if (lines == 0)
            {
                if (bytes.size() < _maxBatchBytes)
                    return Finish(true, {}); // nothing new, or a line still being written
                // One line larger than a batch can be: it stays in the local file only.
                int64_t skip = _position.Offset + static_cast<int64_t>(bytes.size());
                std::string more;
                size_t newline = std::string::npos;
                while ((more = ReadFrom(*source, skip, 64 * 1024)).size() > 0 &&
                       (newline = more.find('\n')) == std::string::npos)
                    skip += static_cast<int64_t>(more.size());
                if (newline == std::string::npos)
                    return Finish(true, {});
                _log.Error("Analytics line too large to upload; it stays in the local file");
                _position.Offset = skip + static_cast<int64_t>(newline) + 1;
                SavePosition();
                continue;
            }
            _position.End = _position.Offset + static_cast<int64_t>(end);
            // Kept before sending, so that after a restart the same batch goes again under its id.
            SavePosition();
        }
        size_t dropped = 0;
        const std::string lines = ValidLines(
            ReadFrom(*source, _position.Offset, static_cast<size_t>(_position.End - _position.Offset)), dropped);
        if (dropped > 0)
            _log.Error("Analytics upload leaves out " + std::to_string(dropped) + " unreadable line(s)");
        if (lines.empty())
        {
            _position.Offset = _position.End;
            _position.End = 0;
            SavePosition();
            continue;
        }
        Send(lines);
    }
}

void GameServerAnalyticsUploader::Send(const std::string& lines)
{
    _inFlight = true;
    _client.UploadAnalytics(BatchId(), lines,
                            [this, alive = std::weak_ptr<bool>(_alive)](const Platform::GameServerAnalyticsResult& result)
                            {
                                if (!alive.expired())
                                    OnAnswer(result);
                            });
}

void GameServerAnalyticsUploader::OnAnswer(const Platform::GameServerAnalyticsResult& result)
{
    _inFlight = false;
    if (!result.Ok && Retryable(result.Error.Status))
    {
        if (!_failureReported)
        {
            _failureReported = true;
            _log.Error("Analytics upload failed: " + result.Error.Message + "; the lines wait in the data folder");
        }
        Finish(false, result.Error.Message);
        _retry = _loop.PostDelayed(_backoff.NextDelayMs(_random),
                                   [this]
                                   {
                                       _retry = 0;
                                       Pump();
                                   });
        return;
    }
    if (!result.Ok)
        // Refused for good (malformed, too large): sending it again can not help.
        _log.Error("Analytics batch refused by the game server, kept only in the local file: " +
                   result.Error.Message);
    else
        ++_taken;
    _backoff.Reset();
    _failureReported = false;
    _position.Offset = _position.End;
    _position.End = 0;
    SavePosition();
    Pump();
}

void GameServerAnalyticsUploader::Finish(bool ok, const std::string& error)
{
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& done : waiting)
        done(ok, error);
}

} // namespace Hearthly::Merge
