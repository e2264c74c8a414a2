/*
 * Stores gem, coin and energy packs in three separate lists, each returned by reference. Adding to
 * a list may move its packs, so element pointers taken earlier become invalid.
 */
#pragma once

#include "Config/IBankConfig.h"

namespace Hearthly::Merge::Config
{

class BankConfig final : public IBankConfig
{
  public:
    std::vector<GemBankItem> _bankItems;
    std::vector<CoinBankItem> _coinItems;
    std::vector<EnergyBankItem> _energyItems;

    const std::vector<GemBankItem>& BankItems() const override { return _bankItems; }
    const std::vector<CoinBankItem>& CoinItems() const override { return _coinItems; }
    const std::vector<EnergyBankItem>& EnergyItems() const override { return _energyItems; }
};

} // namespace Hearthly::Merge::Config
