/*
 * Forwards a key-value store's calls to the save system, so writes and removals are only staged
 * until a commit. Reads ask for the current value and fall back to the caller's default when there
 * is none.
 */
#include "SaveSystem/SavePointStore.h"

#include "SaveSystem/JsonSaveSystem.h"

namespace Hearthly::Merge::Save
{

bool SavePointStore::HasKey(std::string_view key) const
{
    return _save.HasValue(std::string(key));
}

std::string SavePointStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    return _save.CurrentText(std::string(key)).value_or(std::string(defaultValue));
}

void SavePointStore::SetString(std::string_view key, std::string_view value)
{
    _save.StageValue(std::string(key), std::string(value));
}

int32_t SavePointStore::GetInt(std::string_view key, int32_t defaultValue) const
{
    return _save.CurrentNumber(std::string(key)).value_or(defaultValue);
}

void SavePointStore::SetInt(std::string_view key, int32_t value)
{
    _save.StageValue(std::string(key), value);
}

void SavePointStore::DeleteKey(std::string_view key)
{
    _save.StageRemoval(std::string(key));
}

bool SavePointStore::Flush()
{
    // This commits everything the save system holds, not just the keys set through this store.
    return _save.CommitAll();
}

} // namespace Hearthly::Merge::Save
