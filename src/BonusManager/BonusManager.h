#pragma once

#include "BonusManager/IBonusManager.h"

namespace Hearthly::Merge
{
class IPurchaser;
}

namespace Hearthly::Merge::Bonuses
{

// Turns every bought pack into an untaken bonus holding the pack's extra gifts.
class BonusManager final : public IBonusManager
{
  public:
    explicit BonusManager(IPurchaser& purchaser);
    ~BonusManager() override;
    BonusManager(const BonusManager&) = delete;
    BonusManager& operator=(const BonusManager&) = delete;

    void AddUntakenBonus(BonusPtr bonus) override;
    void RemoveUntakenBonus(const BonusPtr& bonus) override;
    const std::vector<BonusPtr>& UntakenBonuses() const override { return _untakenBonuses; }
    Platform::Event<>& Changed() override { return _changed; }

    // Restore: replaces the list and raises nothing.
    void SetBonuses(std::vector<BonusPtr> bonuses);
    void Dispose();

  private:
    void Purchaser_Purchased(const Config::BankItem& bankItem);

    std::vector<BonusPtr> _untakenBonuses;
    Platform::Event<> _changed;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Bonuses
