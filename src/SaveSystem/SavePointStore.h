#pragma once

#include "Platform/IKeyValueStore.h"

namespace Hearthly::Merge::Save
{

class JsonSaveSystem;

// The device's store as the other services see it (task and dialog states, tutorial flags, the
// seeds switch, the retention flag): their writes join the save system's next save point, so they
// are committed together with the board and the records they belong with, never with an older
// board. Reads see the newest value, committed or not. Flush takes a save point at once.
class SavePointStore final : public Platform::IKeyValueStore
{
public:
    explicit SavePointStore(JsonSaveSystem& save) : _save(save) {}

    using Platform::IKeyValueStore::GetInt;
    using Platform::IKeyValueStore::GetString;

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void DeleteKey(std::string_view key) override;
    bool Flush() override;

private:
    JsonSaveSystem& _save;
};

} // namespace Hearthly::Merge::Save
