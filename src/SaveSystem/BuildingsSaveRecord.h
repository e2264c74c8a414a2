#pragma once

#include "SaveSystem/SaveRecord.h"

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge
{
class IBuildingsService;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Save
{

// The houses' record ("Buildings_1.07") as the save system keeps it: saved on any house change,
// also between scenes; on focus regained the saved SaveTimes bring the house timers up to date.
class BuildingsSaveRecord final : public SaveRecord
{
public:
    BuildingsSaveRecord(IBuildingsService& houses, Platform::ILog& log);
    std::string Write(const Platform::LocalDateTime& now) override;
    bool Read(std::string_view text, const Platform::LocalDateTime& now, std::string& error) override;
    void CatchUp(std::string_view savedText, const Platform::LocalDateTime& now) override;

private:
    IBuildingsService& _houses;
    Platform::ILog& _log;
};

} // namespace Hearthly::Merge::Save
