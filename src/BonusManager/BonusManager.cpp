/*
 * Collects the bonuses of bought packs until they are taken. A purchase event appends a new bonus
 * and raises Changed, while a restore replaces the whole list silently.
 */
#include "BonusManager/BonusManager.h"

#include "PurchaseSystem/IPurchaser.h"

#include <algorithm>

namespace Hearthly::Merge::Bonuses
{

BonusManager::BonusManager(IPurchaser& purchaser)
{
    // The handler captures this, so the subscription has to end before the object does; the
    // destructor sees to that through Dispose.
    _subscriptions += purchaser.Purchased().Subscribe([this](const Config::BankItem& item) { Purchaser_Purchased(item); });
}

BonusManager::~BonusManager()
{
    Dispose();
}

void BonusManager::Dispose()
{
    _subscriptions.Clear();
}

void BonusManager::Purchaser_Purchased(const Config::BankItem& bankItem)
{
    AddUntakenBonus(std::make_shared<const Bonus>(Bonus{bankItem.BankItemType, bankItem.ExtraGifts}));
}

void BonusManager::AddUntakenBonus(BonusPtr bonus)
{
    if (bonus == nullptr)
    {
        return;
    }
    _untakenBonuses.push_back(std::move(bonus));
    _changed.Raise();
}

void BonusManager::RemoveUntakenBonus(const BonusPtr& bonus)
{
    // Shared pointers compare by address, so another bonus with equal gifts does not match.
    const auto it = std::find(_untakenBonuses.begin(), _untakenBonuses.end(), bonus);
    if (it != _untakenBonuses.end())
    {
        _untakenBonuses.erase(it);
    }
    _changed.Raise();
}

void BonusManager::SetBonuses(std::vector<BonusPtr> bonuses)
{
    _untakenBonuses = std::move(bonuses);
    // AddUntakenBonus refuses null too, so readers of the list can dereference its entries.
    std::erase(_untakenBonuses, nullptr);
}

} // namespace Hearthly::Merge::Bonuses
