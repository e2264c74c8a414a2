/*
 * Adapts the houses service to the save system, with BuildingsRecordJson doing the JSON work. A
 * restore replaces the models through Apply, whereas catching up reads the saved text again and
 * hands it to UpdateTimers.
 */
#include "SaveSystem/BuildingsSaveRecord.h"

#include "Buildings/IBuildingsService.h"
#include "Platform/CapturingLog.h"
#include "SaveSystem/BuildingsRecordJson.h"
#include "SaveSystem/SaveJsonChecks.h"

namespace Hearthly::Merge::Save
{

std::string BuildingsSaveRecord::Key() const
{
    return BuildingsRecordJson::Key;
}

Platform::Event<>& BuildingsSaveRecord::Changed()
{
    return _houses.Changed();
}

std::string BuildingsSaveRecord::Write(const Platform::LocalDateTime& now)
{
    return BuildingsRecordJson::Write(_houses.Houses(), now);
}

bool BuildingsSaveRecord::Read(std::string_view text, const Platform::LocalDateTime&, std::string& error)
{
    // Captures what the reader logs, so that its first error goes back to the caller.
    Platform::CapturingLog quiet;
    if (BuildingsRecordJson::Apply(text, _houses, quiet))
        return true;
    error = SaveJsonChecks::FirstError(quiet);
    return false;
}

void BuildingsSaveRecord::CatchUp(std::string_view savedText, const Platform::LocalDateTime&)
{
    if (savedText.empty())
        return;
    if (auto models = BuildingsRecordJson::Read(savedText, _log))
        _houses.UpdateTimers(*models);
}

} // namespace Hearthly::Merge::Save
