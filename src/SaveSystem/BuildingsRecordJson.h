#pragma once

#include "Buildings/BuildingModel.h"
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
class BuildingConfig;
class IBuildingsService;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Save
{

// The "Buildings_1.07" record: a compact array of house models, one per house in the order of the
// houses (SheriffHouse, Storage, FishFarm, CowFarm, ChickenCoop).
class BuildingsRecordJson
{
public:
    BuildingsRecordJson() = delete;

    static constexpr const char* Key = "Buildings_1.07";

    // Stamps every house model's SaveTime with now, then writes the list.
    static std::string Write(const std::vector<BuildingConfig*>& houses, const Platform::LocalDateTime& now);
    static nlohmann::ordered_json ToJson(const BuildingModel& model);
    // The models, or nullopt (with one error line "Unable to read Buildings_1.07: ...") when the text
    // is not such a list; the houses are then left as they are.
    static std::optional<std::vector<BuildingModel>> Read(std::string_view text, Platform::ILog& log);
    // Read, then SetModels on the houses; false when the record was rejected.
    static bool Apply(std::string_view text, IBuildingsService& houses, Platform::ILog& log);
};

} // namespace Hearthly::Merge::Save
