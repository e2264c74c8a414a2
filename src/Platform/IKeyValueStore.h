#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Hearthly::Platform
{

// The device's persistent key-value store: string and whole-number values under string keys.
// Writes take effect for readers at once; they reach the disk with Flush (and at the latest
// when the store is destroyed). A key holds one kind of value: reading it as the other kind
// gives the default.
class IKeyValueStore
{
public:
    virtual ~IKeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Makes every write so far durable. False when the writes could not be stored; they are
    // kept and tried again by the next Flush.
    virtual bool Flush() = 0;
    // False when nothing written can ever reach the disk this session (the store could not be
    // opened and keeps its values in memory).
    virtual bool IsPersistent() const { return true; }

    std::string GetString(std::string_view key) const { return GetString(key, std::string_view()); }
    int32_t GetInt(std::string_view key) const { return GetInt(key, 0); }
};

} // namespace Hearthly::Platform
