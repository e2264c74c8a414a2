#pragma once

#include "Analytics/AnalyticsSettings.h"
#include "AdsSystem/SimulatedAdsSettings.h"
#include "PurchaseSystem/LocalStoreSettings.h"

#include <filesystem>
#include <string>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge::App
{

// The desktop's settings of the outside services, from "bank-settings.json" in the data folder
// (every member optional):
//   {"Store": {"StartupMs": 1500, "FailStartup": false, "ExitBeforeConfirm": false},
//    "Ads": {"Seconds": 5, "NoFill": false, "GameId": "1234567"},
//    "Analytics": {"MaxBytes": 1048576, "ThirdServiceEndpoint": "", "ThirdServiceApiKey": "",
//                  "AttributionApiKey": ""}}
struct BankSettings
{
    static constexpr const char* FileName = "bank-settings.json";

    LocalStoreSettings Store;
    Ads::SimulatedAdsSettings Ads;
    std::string AdsGameId = "0000000";
    AnalyticsSettings Analytics;
    int64_t AnalyticsMaxBytes = 1024 * 1024;

    // Defaults when the file is missing; a file that cannot be read is reported and ignored.
    static BankSettings Load(const std::filesystem::path& dataFolder, Platform::ILog& log);
};

} // namespace Hearthly::Merge::App
