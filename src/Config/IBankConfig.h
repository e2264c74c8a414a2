#pragma once

#include "Config/BankItem.h"

#include <vector>

namespace Hearthly::Merge::Config
{

// The bank's packs, each list in display order.
class IBankConfig
{
  public:
    virtual ~IBankConfig() = default;
    virtual const std::vector<GemBankItem>& BankItems() const = 0;
    virtual const std::vector<CoinBankItem>& CoinItems() const = 0;
    virtual const std::vector<EnergBankItem>& EnergyItems() const = 0;
};

} // namespace Hearthly::Merge::Config
