/*
 * Ties the houses to their saved text through BuildingsRecordJson. Read applies a text to the
 * houses and turns the logged problem into error by way of ApplyLogged, while CatchUp parses the
 * text and uses the models just to update timers.
 */
#include "SaveSystem/BuildingsSaveRecord.h"

#include "Buildings/IBuildingsService.h"
#include "SaveSystem/BuildingsRecordJson.h"

namespace Hearthly::Merge::Save
{

BuildingsSaveRecord::BuildingsSaveRecord(IBuildingsService& houses, Platform::ILog& log)
    : SaveRecord(BuildingsRecordJson::Key, houses.Changed()), _houses(houses), _log(log)
{
}

std::string BuildingsSaveRecord::Write(const Platform::LocalDateTime& now)
{
    return BuildingsRecordJson::Write(_houses.Houses(), now);
}

bool BuildingsSaveRecord::Read(std::string_view text, const Platform::LocalDateTime&, std::string& error)
{
    return ApplyLogged([&](Platform::ILog& log) { return BuildingsRecordJson::Apply(text, _houses, log); }, error);
}

void BuildingsSaveRecord::CatchUp(std::string_view savedText, const Platform::LocalDateTime&)
{
    // Without a saved text there are no SaveTimes to count from.
    if (savedText.empty())
        return;
    if (auto models = BuildingsRecordJson::Read(savedText, _log))
        _houses.UpdateTimers(*models);
}

} // namespace Hearthly::Merge::Save
