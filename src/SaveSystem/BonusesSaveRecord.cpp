/*
 * Carries the untaken bonuses to and from their saved text. The manager's Changed event goes to
 * the base class, Write serialises the current list, and Read passes the parsed list through
 * UseRead into SetBonuses, moving it rather than copying.
 */
#include "SaveSystem/BonusesSaveRecord.h"

#include "BonusManager/BonusManager.h"
#include "BonusManager/BonusesJson.h"

namespace Hearthly::Merge::Save
{

BonusesSaveRecord::BonusesSaveRecord(Bonuses::BonusManager& bonuses)
    : SaveRecord(Bonuses::BonusesJson::Key, bonuses.Changed()), _bonuses(bonuses)
{
}

std::string BonusesSaveRecord::Write(const Platform::LocalDateTime&)
{
    return Bonuses::BonusesJson::Write(_bonuses.UntakenBonuses());
}

bool BonusesSaveRecord::Read(std::string_view text, const Platform::LocalDateTime&, std::string& error)
{
    return UseRead(Bonuses::BonusesJson::Read(text, error),
                   [this](auto bonuses) { _bonuses.SetBonuses(std::move(bonuses)); });
}

} // namespace Hearthly::Merge::Save
