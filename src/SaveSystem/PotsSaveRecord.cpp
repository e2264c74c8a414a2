/*
 * Ties the pots of the cooking system to the save record calls and keeps no pot data of its own.
 * Text goes through PotsRecordJson, while the timer and board calls act on the pots the cooking
 * system holds at that moment, so they reach restored pots only when made after Read.
 */
#include "SaveSystem/PotsSaveRecord.h"

#include "CookingSystem/ICookingSystem.h"
#include "Platform/CapturingLog.h"
#include "PotsModel/PotsModel.h"
#include "SaveSystem/PotsRecordJson.h"
#include "SaveSystem/SaveJsonChecks.h"

namespace Hearthly::Merge::Save
{

std::string PotsSaveRecord::Key() const
{
    return PotsRecordJson::Key;
}

Platform::Event<>& PotsSaveRecord::Changed()
{
    return _cooking.GetPotsModel().Changed();
}

std::string PotsSaveRecord::Write(const Platform::LocalDateTime&)
{
    return PotsRecordJson::Write(_cooking.GetPotsModel());
}

bool PotsSaveRecord::Read(std::string_view text, const Platform::LocalDateTime&, std::string& error)
{
    // Collects the reader's error lines so that the first can go back through error.
    Platform::CapturingLog quiet;
    if (PotsRecordJson::Apply(text, _cooking, _factory, quiet))
        return true;
    error = SaveJsonChecks::FirstError(quiet);
    return false;
}

void PotsSaveRecord::CatchUp(std::string_view, const Platform::LocalDateTime&)
{
    for (const auto& pot : _cooking.Pots())
        pot->RestoreTimers();
}

void PotsSaveRecord::BoardLoaded()
{
    _cooking.CorrectPotsFromSave();
}

void PotsSaveRecord::FocusLost()
{
    for (const auto& pot : _cooking.Pots())
        pot->SaveTimers();
}

} // namespace Hearthly::Merge::Save
