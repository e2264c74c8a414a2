#pragma once

#include "PurchaseSystem/IPurchaser.h"

namespace Hearthly::Merge::Testing
{

// A purchaser whose packs are bought at once: only its announcements matter.
class AnnouncingPurchaser final : public IPurchaser
{
public:
    void Initialize() override {}
    void BuyGemsPack(const Config::GemBankItem& item) override { _purchased.Raise(item); }
    void BuyEnergyPack(const Config::EnergBankItem& item) override { _purchased.Raise(item); }
    void BuyCoinsPack(const Config::CoinBankItem& item) override { _purchased.Raise(item); }
    Platform::Event<const Config::BankItem&>& Purchased() override { return _purchased; }
    std::string GetLocalizedItemPrice(const std::string&) const override { return {}; }
    bool IsInitialized() const override { return true; }
    Platform::Event<>& Initialized() override { return _initialized; }

private:
    Platform::Event<const Config::BankItem&> _purchased;
    Platform::Event<> _initialized;
};

} // namespace Hearthly::Merge::Testing
