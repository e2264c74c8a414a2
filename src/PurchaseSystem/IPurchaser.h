#pragma once

#include "Config/BankItem.h"
#include "Platform/Event.h"

#include <string>

namespace Hearthly::Merge
{

// Sells gem packs through the store and announces every completed pack of any kind.
class IPurchaser
{
  public:
    virtual ~IPurchaser() = default;
    virtual void Initialize() = 0;
    virtual void BuyGemsPack(const Config::GemBankItem& bankItem) = 0;
    // Already paid for (gems taken or advertisement watched): announces the pack.
    virtual void BuyEnergyPack(const Config::EnergBankItem& bankItem) = 0;
    virtual void BuyCoinsPack(const Config::CoinBankItem& bankItem) = 0;
    virtual Platform::Event<const Config::BankItem&>& Purchased() = 0;
    // "{price} {currency}"; empty until the store is ready or for a product it does not sell.
    virtual std::string GetLocalizedItemPrice(const std::string& productId) const = 0;
    // The store answered and can sell.
    virtual bool IsInitialized() const = 0;
    // Raised once the store is ready, so a bank already open can show its prices.
    virtual Platform::Event<>& Initialized() = 0;
};

} // namespace Hearthly::Merge
