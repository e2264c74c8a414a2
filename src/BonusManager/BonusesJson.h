#pragma once

#include "BonusManager/Bonus.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Merge::Bonuses
{

// The "Bonuses_1.07" record: a compact array of {"bankItemType": int, "BonusItems": [{"ItemId",
// "Level", "Count"}] or null}. The reader takes nothing it cannot check.
class BonusesJson
{
  public:
    BonusesJson() = delete;

    static constexpr std::string_view Key = "Bonuses_1.07";
    static constexpr size_t MaxBonuses = 1000;
    static constexpr int32_t MaxGiftCount = 100;
    static constexpr int32_t MaxLevel = 100;

    static nlohmann::ordered_json ToJson(const std::vector<BonusPtr>& bonuses);
    static std::string Write(const std::vector<BonusPtr>& bonuses);
    // nullopt, with error naming the place, for a record that cannot be trusted.
    static std::optional<std::vector<BonusPtr>> Read(std::string_view text, std::string& error);
};

} // namespace Hearthly::Merge::Bonuses
