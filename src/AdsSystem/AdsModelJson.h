#pragma once

#include "AdsSystem/AdsModel.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Hearthly::Merge::Ads
{

// The "AdsSystem" record: {"EnergyAdViewsCounter", "CoinsAdViewsCounter", "FirstEnergyViewTime",
// "FirstCoinViewTime"}, compact, dates as ISO text with the local offset.
class AdsModelJson
{
  public:
    AdsModelJson() = delete;

    static constexpr std::string_view Key = "AdsSystem";

    static nlohmann::ordered_json ToJson(const AdsModel& model);
    static std::string Write(const AdsModel& model);
    // nullopt, with the reason, for a record that cannot be trusted. Counters are kept within 0..5.
    static std::optional<AdsModel> Read(std::string_view text, std::string& error);
};

} // namespace Hearthly::Merge::Ads
