#pragma once

#include <cstdint>

namespace Hearthly::Merge
{

// How the desktop test store behaves (a settings file in the data folder, see LocalStoreSettingsFile).
struct LocalStoreSettings
{
    // The store answers after this much game time.
    int64_t StartupMs = 1500;
    // Start-up fails: the bank keeps its placeholder prices.
    bool FailStartup = false;
    // For crash tests: the process ends right after a grant has been saved and before the store
    // marks it confirmed, as a kill at the worst moment would.
    bool ExitBeforeConfirm = false;
};

} // namespace Hearthly::Merge
