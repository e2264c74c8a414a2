/*
 * Declares the record that saves a bonus manager's untaken bonuses; it holds the manager by
 * reference, so the manager must outlive it.
 */
#pragma once

#include "SaveSystem/ISaveRecord.h"

namespace Hearthly::Merge::Bonuses
{
class BonusManager;
}

namespace Hearthly::Merge::Save
{

// The untaken bonuses ("Bonuses_1.07").
class BonusesSaveRecord final : public ISaveRecord
{
public:
    explicit BonusesSaveRecord(Bonuses::BonusManager& bonuses) : _bonuses(bonuses) {}
    std::string Key() const override;
    Platform::Event<>& Changed() override;
    // The implementation ignores now and passes on just the bonuses.
    std::string Write(const Platform::LocalDateTime& now) override;
    bool Read(std::string_view text, const Platform::LocalDateTime& now, std::string& error) override;

private:
    Bonuses::BonusManager& _bonuses;
};

} // namespace Hearthly::Merge::Save
