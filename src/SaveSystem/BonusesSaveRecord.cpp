/*
 * Passes the save system's calls on to the bonus manager, with BonusesJson turning the untaken
 * bonuses into text and back; no state is kept here.
 */
#include "SaveSystem/BonusesSaveRecord.h"

#include "BonusManager/BonusManager.h"
#include "BonusManager/BonusesJson.h"

namespace Hearthly::Merge::Save
{

std::string BonusesSaveRecord::Key() const
{
    return std::string(Bonuses::BonusesJson::Key);
}

Platform::Event<>& BonusesSaveRecord::Changed()
{
    return _bonuses.Changed();
}

std::string BonusesSaveRecord::Write(const Platform::LocalDateTime&)
{
    return Bonuses::BonusesJson::Write(_bonuses.UntakenBonuses());
}

bool BonusesSaveRecord::Read(std::string_view text, const Platform::LocalDateTime&, std::string& error)
{
    auto bonuses = Bonuses::BonusesJson::Read(text, error);
    // Text that cannot be read leaves the manager's bonuses as they were.
    if (!bonuses)
        return false;
    _bonuses.SetBonuses(std::move(*bonuses));
    return true;
}

} // namespace Hearthly::Merge::Save
