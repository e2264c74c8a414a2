/*
 * Turns the advertisement counters and first-view dates into JSON text and back. Writing goes
 * through an ordered object, so the members come out in the order they are set. Reading is all or
 * nothing: it fills a local model, and the first bad member ends it with a reason and no model,
 * while unknown members are ignored.
 */
#include "AdsSystem/AdsModelJson.h"

#include "Platform/Json.h"

namespace Hearthly::Merge::Ads
{

namespace
{
// The error text below spells this limit out, and BaseAdsSystem has its own _maxAdViews of 5; the
// three have to change together.
constexpr int64_t MaxViews = 5;
}

nlohmann::ordered_json AdsModelJson::ToJson(const AdsModel& model)
{
    nlohmann::ordered_json json;
    json["EnergyAdViewsCounter"] = model.EnergyAdViewsCounter;
    json["CoinsAdViewsCounter"] = model.CoinsAdViewsCounter;
    json["FirstEnergyViewTime"] = model.FirstEnergyViewTime.ToIsoString();
    json["FirstCoinViewTime"] = model.FirstCoinViewTime.ToIsoString();
    return json;
}

std::string AdsModelJson::Write(const AdsModel& model)
{
    return Platform::Json::Dump(ToJson(model));
}

std::optional<AdsModel> AdsModelJson::Read(std::string_view text, std::string& error)
{
    const auto parsed = Platform::Json::Parse(text, Key, &error);
    if (!parsed)
    {
        return std::nullopt;
    }
    if (!parsed->is_object())
    {
        error = std::string(Key) + ": not an object";
        return std::nullopt;
    }
    AdsModel model;
    // Members that are missing keep their defaults.
    for (auto [name, counter] : {std::pair{"EnergyAdViewsCounter", &model.EnergyAdViewsCounter},
                                 std::pair{"CoinsAdViewsCounter", &model.CoinsAdViewsCounter}})
    {
        const auto it = parsed->find(name);
        if (it == parsed->end())
        {
            continue;
        }
        // The type is tested first because get would convert a fraction such as 2.5 without
        // complaint. The range is tested in 64 bits, before narrowing: 4294967297 would otherwise
        // become 1. So 5 passes and 6 is refused.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > MaxViews)
        {
            error = std::string(Key) + ": /" + name + ": not a count of 0 to 5";
            return std::nullopt;
        }
        *counter = static_cast<int32_t>(it->get<int64_t>());
    }
    for (auto [name, date] : {std::pair{"FirstEnergyViewTime", &model.FirstEnergyViewTime},
                              std::pair{"FirstCoinViewTime", &model.FirstCoinViewTime}})
    {
        const auto it = parsed->find(name);
        if (it == parsed->end())
        {
            continue;
        }
        std::string dateError;
        const auto value = it->is_string() ? Platform::LocalDateTime::ParseIso(it->get<std::string>(), &dateError)
                                           : std::nullopt;
        // A value that is not a string ends here too, with the same message as a date that does
        // not parse.
        if (!value)
        {
            error = std::string(Key) + ": /" + name + ": not an ISO date";
            return std::nullopt;
        }
        *date = *value;
    }
    return model;
}

} // namespace Hearthly::Merge::Ads
