/*
 * Connects the bank's packs to the store and turns delivered purchases into gems. Initialize
 * registers the store keys with this object as listener, and prices and gem purchases work only
 * after OnInitialized. BuyGemsPack merely starts a purchase; the gems are added when the store
 * calls ProcessPurchase, which may also happen for a purchase of an earlier run. There the ledger,
 * the grant and the commit follow in a fixed order, and the returned result decides whether the
 * store may forget the transaction.
 */
#include "PurchaseSystem/Purchaser.h"

#include "Config/IBankConfig.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "PurchaseSystem/IPurchaseCommitter.h"

namespace Hearthly::Merge
{

Purchaser::Purchaser(IStoreService& store, const Config::IBankConfig& bankConfig, IPlayerInfo& playerInfo,
                     PurchaseLedger& ledger, IPurchaseCommitter& committer, Platform::ILog& log)
    : _store(store), _bankConfig(bankConfig), _playerInfo(playerInfo), _ledger(ledger), _committer(committer),
      _log(log)
{
}

void Purchaser::Initialize()
{
    if (_initialized || _initializing)
    {
        return;
    }
    // Set before the store is called, so an answer from within that call finds the right state. A
    // failed start leaves it set, which makes later calls return early.
    _initializing = true;
    std::vector<std::string> products;
    for (const Config::GemBankItem& item : _bankConfig.BankItems())
    {
        // Packs without a store key cannot be sold through the store and are not registered.
        if (!item.GoogleStoreKey.empty())
        {
            products.push_back(item.GoogleStoreKey);
        }
    }
    _store.Initialize(products, *this);
}

void Purchaser::OnInitialized()
{
    _initializing = false;
    if (_initialized)
    {
        return;
    }
    // Set before the event, so a subscriber that asks for a price while handling it gets one.
    _initialized = true;
    _initializedEvent.Raise();
}

void Purchaser::OnInitializeFailed(const std::string& reason)
{
    // Not retried in this run: the bank keeps its placeholder prices.
    _log.Error(Platform::Format("Inapp initialization failed :{0}", reason));
}

void Purchaser::BuyGemsPack(const Config::GemBankItem& bankItem)
{
    if (!_initialized)
    {
        _log.Info("BuyProductID FAIL. Not initialized.");
        return;
    }
    const auto product = bankItem.GoogleStoreKey.empty() ? std::nullopt : _store.FindProduct(bankItem.GoogleStoreKey);
    if (!product || !product->AvailableToPurchase)
    {
        _log.Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    _log.Info(Platform::Format("Purchasing product asychronously: '{0}'", product->Id));
    _store.InitiatePurchase(product->Id);
}

void Purchaser::BuyEnergyPack(const Config::EnergBankItem& bankItem)
{
    // No store, ledger or commit is involved: payment came first, and what the pack gives is up to
    // the subscribers.
    _purchased.Raise(bankItem);
}

void Purchaser::BuyCoinsPack(const Config::CoinBankItem& bankItem)
{
    _purchased.Raise(bankItem);
}

void Purchaser::OnPurchaseFailed(const std::string& productId, const std::string& reason)
{
    // Nothing has to be undone, since gems are added only in ProcessPurchase. A player's own
    // cancellation arrives here too.
    _log.Error(Platform::Format("Inapp purchase {0} failed :{1}", productId, reason));
}

PurchaseProcessingResult Purchaser::ProcessPurchase(const std::string& productId, const std::string& transactionId)
{
    if (_ledger.Contains(transactionId))
    {
        // Granted before the store heard of it (a crash, or a failed confirmation): confirm only.
        _log.Info(Platform::Format("Inapp purchase {0} ({1}) was granted already", productId, transactionId));
        return PurchaseProcessingResult::Complete;
    }
    bool matched = false;
    for (const Config::GemBankItem& item : _bankConfig.BankItems())
    {
        if (item.GoogleStoreKey == productId)
        {
            matched = true;
            // Subscribers hear of the pack before its gems are added, so a balance read in a
            // handler does not include them yet.
            _purchased.Raise(item);
            _playerInfo.AddGems(item.Value);
        }
    }
    if (!matched)
    {
        // Left with the store, so a later version that sells it can still grant it.
        _log.Error(Platform::Format("Inapp purchase {0} ({1}) matches no pack; it stays unconfirmed", productId,
                                    transactionId));
        return PurchaseProcessingResult::Pending;
    }
    // Added before the commit, so the id is stored along with the gems. For a pack of 100, the
    // first delivery adds 100 and records the id; a repeat with the same id stops at the check
    // above and adds nothing.
    _ledger.Add(transactionId);
    if (!_committer.CommitGrant())
    {
        // The store delivers it again; the ledger keeps this run from granting it twice.
        _log.Error(Platform::Format("Inapp purchase {0} ({1}) could not be saved; it stays unconfirmed", productId,
                                    transactionId));
        return PurchaseProcessingResult::Pending;
    }
    return PurchaseProcessingResult::Complete;
}

std::string Purchaser::GetLocalizedItemPrice(const std::string& productId) const
{
    if (!_initialized)
    {
        return {};
    }
    const auto product = _store.FindProduct(productId);
    if (!product)
    {
        return {};
    }
    return Platform::Format("{0} {1}", product->LocalizedPriceString, product->IsoCurrencyCode);
}

} // namespace Hearthly::Merge
