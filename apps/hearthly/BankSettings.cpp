/*
 * Reads the desktop's settings file into a BankSettings that starts out with its defaults. Load
 * finds each section, Take copies the members that are present with the right type, and numbers
 * with limits are then forced into range. A missing file, section or member therefore leaves the
 * defaults in place, and Load has no failure result.
 */
#include "BankSettings.h"

#include "Platform/Files.h"
#include "Platform/ILog.h"
#include "Platform/Json.h"

#include <algorithm>

namespace Hearthly::Merge::App
{

namespace
{

// Leaves out untouched when the member is missing or of another type, so the caller's default
// survives. For a number, "1500" in quotes and 1500.0 are both ignored, since only a JSON integer
// counts.
template <typename T>
void Take(const nlohmann::json& object, const char* name, T& out)
{
    const auto it = object.find(name);
    if (it == object.end())
    {
        return;
    }
    if constexpr (std::is_same_v<T, bool>)
    {
        if (it->is_boolean())
        {
            out = it->get<bool>();
        }
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        if (it->is_string())
        {
            out = it->get<std::string>();
        }
    }
    else
    {
        if (it->is_number_integer())
        {
            out = static_cast<T>(it->get<int64_t>());
        }
    }
}

const nlohmann::json& Section(const nlohmann::json& root, const char* name)
{
    // Static because a reference to it is returned; a local object would be gone by the time Take
    // reads it. Otherwise the result points into root, which has to outlive its use.
    static const nlohmann::json empty = nlohmann::json::object();
    const auto it = root.find(name);
    return it != root.end() && it->is_object() ? *it : empty;
}

} // namespace

BankSettings BankSettings::Load(const std::filesystem::path& dataFolder, Platform::ILog& log)
{
    BankSettings settings;
    if (dataFolder.empty())
    {
        return settings;
    }
    const std::filesystem::path path = dataFolder / FileName;
    if (!Platform::Files::Exists(path))
    {
        return settings;
    }
    std::string error;
    const auto json = Platform::Json::ParseFile(path, &error);
    // A file that parses but holds, say, an array at the top is refused as well, because the
    // sections are looked up by name.
    if (!json || !json->is_object())
    {
        log.Error("The settings " + path.string() + " cannot be read (" + error + "); the defaults are used");
        return settings;
    }
    const auto& store = Section(*json, "Store");
    Take(store, "StartupMs", settings.Store.StartupMs);
    Take(store, "FailStartup", settings.Store.FailStartup);
    Take(store, "ExitBeforeConfirm", settings.Store.ExitBeforeConfirm);
    // Out-of-range values are moved to the nearest limit, not dropped: -5 becomes 0 and 90000
    // becomes 60000.
    settings.Store.StartupMs = std::clamp<int64_t>(settings.Store.StartupMs, 0, 60'000);
    const auto& ads = Section(*json, "Ads");
    Take(ads, "Seconds", settings.Ads.Seconds);
    Take(ads, "NoFill", settings.Ads.NoFill);
    Take(ads, "GameId", settings.AdsGameId);
    settings.Ads.Seconds = std::clamp(settings.Ads.Seconds, 0, 120);
    const auto& analytics = Section(*json, "Analytics");
    Take(analytics, "MaxBytes", settings.AnalyticsMaxBytes);
    Take(analytics, "ThirdServiceEndpoint", settings.Analytics.ThirdServiceEndpoint);
    Take(analytics, "ThirdServiceApiKey", settings.Analytics.ThirdServiceApiKey);
    Take(analytics, "AttributionApiKey", settings.Analytics.AttributionApiKey);
    // Only a lower limit applies here: 100 becomes 4096, while a larger number is kept as given.
    settings.AnalyticsMaxBytes = std::max<int64_t>(settings.AnalyticsMaxBytes, 4096);
    return settings;
}

} // namespace Hearthly::Merge::App
