/*
 * Holds three lists of bank items, for gems, coins and energy, and gives read-only access through
 * IBankConfig. The returned references point into this object, so it must outlive its readers.
 */
#pragma once

#include "Config/IBankConfig.h"

namespace Hearthly::Merge::Config
{

class ScriptableObjectBankConfig final : public IBankConfig
{
  public:
    std::vector<GemBankItem> _bankItems;
    std::vector<CoinBankItem> _coinItems;
    std::vector<EnergBankItem> _energyItems;

    const std::vector<GemBankItem>& BankItems() const override { return _bankItems; }
    const std::vector<CoinBankItem>& CoinItems() const override { return _coinItems; }
    const std::vector<EnergBankItem>& EnergyItems() const override { return _energyItems; }
};

} // namespace Hearthly::Merge::Config
