/*
 * Ties the cooking system's pots to the save: the pots model becomes the record's text, and
 * reading hands that text back to the cooking system with a factory for the items. Timers take
 * another path, since each pot stores and restores its own and the record's text plays no part in
 * it.
 */
#include "SaveSystem/PotsSaveRecord.h"

#include "CookingSystem/ICookingSystem.h"
#include "PotsModel/PotsModel.h"
#include "SaveSystem/PotsRecordJson.h"

namespace Hearthly::Merge::Save
{

// The base keeps the address of the model's event, so that model must outlive this record.
PotsSaveRecord::PotsSaveRecord(ICookingSystem& cooking, CellItemFactory& factory, Platform::ILog& log)
    : SaveRecord(PotsRecordJson::Key, cooking.GetPotsModel().Changed()), _cooking(cooking), _factory(factory),
      _log(log)
{
}

std::string PotsSaveRecord::Write(const Platform::LocalDateTime&)
{
    return PotsRecordJson::Write(_cooking.GetPotsModel());
}

bool PotsSaveRecord::Read(std::string_view text, const Platform::LocalDateTime&, std::string& error)
{
    return ApplyLogged([&](Platform::ILog& log) { return PotsRecordJson::Apply(text, _cooking, _factory, log); },
                       error);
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
