#pragma once

#include "PurchaseSystem/IPurchaser.h"
#include "PurchaseSystem/IStoreService.h"
#include "PurchaseSystem/PurchaseLedger.h"

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge::Config
{
class IBankConfig;
}

namespace Hearthly::Merge
{

class IPlayerInfo;
class IPurchaseCommitter;

// The one object that talks to the in-app purchase service. A delivered purchase is granted at most
// once per transaction: the grant, its record of the transaction and the player's counters are
// committed together before the store is told it is complete, so a crash at any point loses no paid
// gems and a repeated delivery grants nothing.
class Purchaser final : public IPurchaser, public IStoreListener
{
  public:
    Purchaser(IStoreService& store, const Config::IBankConfig& bankConfig, IPlayerInfo& playerInfo,
              PurchaseLedger& ledger, IPurchaseCommitter& committer, Platform::ILog& log);

    // --- IPurchaser ---
    void Initialize() override;
    void BuyGemsPack(const Config::GemBankItem& bankItem) override;
    void BuyEnergyPack(const Config::EnergyBankItem& bankItem) override;
    void BuyCoinsPack(const Config::CoinBankItem& bankItem) override;
    Platform::Event<const Config::BankItem&>& Purchased() override { return _purchased; }
    std::string GetLocalizedItemPrice(const std::string& productId) const override;
    bool IsInitialized() const override { return _initialized; }
    Platform::Event<>& Initialized() override { return _initializedEvent; }

    // --- IStoreListener ---
    void OnInitialized() override;
    void OnInitializeFailed(const std::string& reason) override;
    void OnPurchaseFailed(const std::string& productId, const std::string& reason) override;
    PurchaseProcessingResult ProcessPurchase(const std::string& productId, const std::string& transactionId) override;

  private:
    IStoreService& _store;
    const Config::IBankConfig& _bankConfig;
    IPlayerInfo& _playerInfo;
    PurchaseLedger& _ledger;
    IPurchaseCommitter& _committer;
    Platform::ILog& _log;
    bool _initialized = false;
    bool _initializing = false;
    Platform::Event<const Config::BankItem&> _purchased;
    Platform::Event<> _initializedEvent;
};

} // namespace Hearthly::Merge
