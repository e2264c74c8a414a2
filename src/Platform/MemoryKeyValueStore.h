#pragma once

#include "Platform/IKeyValueStore.h"

#include <map>
#include <string>
#include <variant>

namespace Hearthly::Platform
{

// An in-memory store for tests. It remembers what was flushed, so a test can simulate a
// crash (LoseUnflushed) and check that nothing flushed was lost, or make flushes fail.
class MemoryKeyValueStore final : public IKeyValueStore
{
public:
    using Value = std::variant<std::string, int32_t>;

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void DeleteKey(std::string_view key) override;
    bool Flush() override;

    using IKeyValueStore::GetInt;
    using IKeyValueStore::GetString;

    int FlushCount() const { return _flushCount; }
    bool HasUnflushedChanges() const { return _values != _flushed; }
    // Goes back to the last flushed content, as a restart after a crash would.
    void LoseUnflushed() { _values = _flushed; }
    void SetFlushFails(bool fails) { _flushFails = fails; }
    // A store that could not be opened: it keeps values for the session only, and says so.
    void SetPersistent(bool persistent)
    {
        _persistent = persistent;
        _flushFails = !persistent;
    }
    bool IsPersistent() const override { return _persistent; }
    const std::map<std::string, Value, std::less<>>& Values() const { return _values; }

private:
    std::map<std::string, Value, std::less<>> _values;
    std::map<std::string, Value, std::less<>> _flushed;
    int _flushCount = 0;
    bool _flushFails = false;
    bool _persistent = true;
};

} // namespace Hearthly::Platform
