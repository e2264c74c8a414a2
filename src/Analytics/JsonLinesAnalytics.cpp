/*
 * Turns each event into one JSON line, appends it to a local file and collects the same line in
 * memory for the uploader. The file and the upload are independent: a line that cannot be written
 * still joins the batch. Each path has its own error flag, which silences repeated failures until
 * that path succeeds again.
 */
#include "Analytics/JsonLinesAnalytics.h"

#include "Analytics/IAnalyticsUploader.h"
#include "Platform/Files.h"
#include "Platform/IClock.h"
#include "Platform/ILog.h"
#include "Platform/Json.h"

#include <fstream>
#include <system_error>

namespace Hearthly::Merge
{

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path path, std::string session,
                                       const Platform::IClock& clock, IAnalyticsUploader& uploader,
                                       Platform::ILog& log, int64_t maxBytes, size_t batchLines)
    : _path(std::move(path)), _session(std::move(session)), _clock(clock), _uploader(uploader), _log(log),
      _maxBytes(maxBytes), _batchLines(batchLines)
{
}

JsonLinesAnalytics::~JsonLinesAnalytics()
{
    FlushBatch();
}

void JsonLinesAnalytics::Write(const std::string& section, const std::string& type, const std::string& text)
{
    nlohmann::ordered_json line;
    line["time"] = _clock.LocalNow().ToIsoString();
    // Numbering starts at 1 and also counts lines that could not be written to the file.
    line["seq"] = ++_sequence;
    line["session"] = _session;
    line["section"] = section;
    line["type"] = type;
    line["text"] = text;
    const std::string json = Platform::Json::Dump(line) + "\n";

    if (_path.empty())
    {
        // No data folder (tests): the lines only go to the uploader.
    }
    else if (!AppendLine(json))
    {
        if (!_writeErrorReported)
        {
            _writeErrorReported = true;
            _log.Error("Analytics cannot be written to " + _path.string() + "; events are dropped");
        }
    }
    else
    {
        _writeErrorReported = false;
    }
    _batch += json;
    if (++_batched >= _batchLines)
    {
        FlushBatch();
    }
}

bool JsonLinesAnalytics::AppendLine(const std::string& json)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(_path, error);
    // A missing file sets error and skips the rotation; the append then creates it. With a limit
    // of 1000 bytes, a file of 950 and a line of 60 rotate first, so the line starts a new file.
    if (!error && static_cast<int64_t>(size + json.size()) > _maxBytes)
    {
        Rotate();
    }
    std::ofstream out(_path, std::ios::app | std::ios::binary);
    out << json;
    out.flush();
    return static_cast<bool>(out);
}

void JsonLinesAnalytics::Rotate()
{
    const std::filesystem::path old = _path.string() + ".1";
    std::error_code error;
    // One older file is kept. Errors are ignored here: if the rename fails, the line goes on the
    // end of the current file.
    std::filesystem::remove(old, error);
    std::filesystem::rename(_path, old, error);
}

void JsonLinesAnalytics::FlushBatch()
{
    if (_batched == 0)
    {
        return;
    }
    // The batch is taken and the counter reset before Upload, because the uploader may answer
    // inside the call, as NullAnalyticsUploader does.
    std::string batch = std::move(_batch);
    _batch.clear();
    _batched = 0;
    std::weak_ptr<bool> alive = _alive;
    _uploader.Upload(std::move(batch), [this, alive](bool ok, const std::string& error) {
        // Must come before any use of this, which may be gone by now.
        if (alive.expired())
        {
            return;
        }
        if (!ok && !_uploadErrorReported)
        {
            _uploadErrorReported = true;
            _log.Error("Analytics upload failed: " + error);
        }
        else if (ok)
        {
            _uploadErrorReported = false;
        }
    });
}

} // namespace Hearthly::Merge
