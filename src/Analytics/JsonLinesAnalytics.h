#pragma once

#include "Platform/Event.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Hearthly::Platform
{
class IClock;
class ILog;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class IAnalyticsUploader;

// The desktop analytics: one JSON line per event in a file of the data folder
// ({"time", "seq", "session", "section", "type", "text"}), rotated to "<name>.1" at a size limit,
// and sent in batches through the uploader. A write or upload failure is logged once and never
// reaches the game.
class JsonLinesAnalytics
{
  public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr int64_t DefaultMaxBytes = 1024 * 1024;
    static constexpr size_t DefaultBatchLines = 50;

    // path empty: nothing is written (no data folder).
    JsonLinesAnalytics(std::filesystem::path path, std::string session, const Platform::IClock& clock,
                       IAnalyticsUploader& uploader, Platform::ILog& log, int64_t maxBytes = DefaultMaxBytes,
                       size_t batchLines = DefaultBatchLines);
    ~JsonLinesAnalytics();

    void Write(const std::string& section, const std::string& type, const std::string& text);
    // Hands what is batched to the uploader (also at quit).
    void FlushBatch();
    int64_t Sequence() const { return _sequence; }

  private:
    bool AppendLine(const std::string& json);
    void Rotate();

    std::filesystem::path _path;
    std::string _session;
    const Platform::IClock& _clock;
    IAnalyticsUploader& _uploader;
    Platform::ILog& _log;
    int64_t _maxBytes;
    size_t _batchLines;
    int64_t _sequence = 0;
    std::string _batch;
    size_t _batched = 0;
    bool _writeErrorReported = false;
    bool _uploadErrorReported = false;
    // An upload that answers after this object is gone changes nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Hearthly::Merge
