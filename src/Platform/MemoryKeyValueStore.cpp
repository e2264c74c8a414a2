/*
 * Holds typed values in a live map beside a copy of that map as of the last successful flush.
 * Setters and DeleteKey change the live map alone; Flush copies it whole, and LoseUnflushed copies
 * it back.
 */
#include "Platform/MemoryKeyValueStore.h"

namespace Hearthly::Platform
{

bool MemoryKeyValueStore::HasKey(std::string_view key) const
{
    return _values.find(key) != _values.end();
}

std::string MemoryKeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto found = _values.find(key);
    if (found == _values.end())
        return std::string(defaultValue);
    // A key that holds an int32_t gives the default here: get_if returns null for the other type
    // and nothing is converted.
    if (const auto* text = std::get_if<std::string>(&found->second))
        return *text;
    return std::string(defaultValue);
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value)
{
    _values.insert_or_assign(std::string(key), Value(std::string(value)));
}

int32_t MemoryKeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const
{
    auto found = _values.find(key);
    if (found == _values.end())
        return defaultValue;
    if (const auto* number = std::get_if<int32_t>(&found->second))
        return *number;
    return defaultValue;
}

void MemoryKeyValueStore::SetInt(std::string_view key, int32_t value)
{
    _values.insert_or_assign(std::string(key), Value(value));
}

void MemoryKeyValueStore::DeleteKey(std::string_view key)
{
    if (auto found = _values.find(key); found != _values.end())
        _values.erase(found);
}

bool MemoryKeyValueStore::Flush()
{
    // Counted before the failure check, so FlushCount includes failed attempts. A failed flush
    // leaves the older _flushed copy untouched.
    ++_flushCount;
    if (_flushFails)
        return false;
    _flushed = _values;
    return true;
}

} // namespace Hearthly::Platform
