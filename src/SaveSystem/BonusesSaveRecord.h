/*
 * Declares a save record that holds no bonuses of its own: its text is made from, and read back
 * into, the manager it refers to.
 */
#pragma once

#include "SaveSystem/SaveRecord.h"

namespace Hearthly::Merge::Bonuses
{
class BonusManager;
}

namespace Hearthly::Merge::Save
{

// The untaken bonuses ("Bonuses_1.07").
class BonusesSaveRecord final : public SaveRecord
{
public:
    explicit BonusesSaveRecord(Bonuses::BonusManager& bonuses);
    std::string Write(const Platform::LocalDateTime& now) override;
    bool Read(std::string_view text, const Platform::LocalDateTime& now, std::string& error) override;

private:
    // A reference, so the manager must outlive the record.
    Bonuses::BonusManager& _bonuses;
};

} // namespace Hearthly::Merge::Save
