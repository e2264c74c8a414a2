#pragma once

#include "FeedingSystem/CharacterRecord.h"
#include "Platform/LocalDateTime.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge
{
class CharacterModel;
class IFeedingSystem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Save
{

// The "FeedingSystem" record: a compact array of character models in the feeding system's order.
class FeedingRecordJson
{
public:
    FeedingRecordJson() = delete;

    static constexpr const char* Key = "FeedingSystem";

    // Stamps every model's SaveTime with now, then writes the list.
    static std::string Write(IFeedingSystem& feeding, const Platform::LocalDateTime& now);
    static nlohmann::ordered_json ToJson(const CharacterModel& model);
    // The saved states, or nullopt (with one error line "Unable to read FeedingSystem: ...").
    static std::optional<std::vector<CharacterRecord>> Read(std::string_view text, Platform::ILog& log);
    // Read, then RestoreCharacters (time away taken off the countdowns); false when rejected.
    static bool Apply(std::string_view text, IFeedingSystem& feeding, const Platform::LocalDateTime& now,
                      Platform::ILog& log);
};

} // namespace Hearthly::Merge::Save
