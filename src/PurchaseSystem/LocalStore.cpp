/*
 * Plays the store on the desktop from a product table and a journal. Initialize records the
 * listener and the ids to sell, and a delayed coroutine then makes the store ready and delivers
 * again what the journal holds as pending. A purchase opens one question at a time: Buy journals
 * it and hands it to the listener, Cancel and Fail report a failure. An entry stays pending until
 * the listener answers Complete or ConfirmPendingPurchase is called.
 */
#include "PurchaseSystem/LocalStore.h"

#include "Config/TestStoreProduct.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"
#include "Platform/Scheduler.h"

#include <cstdlib>

namespace Hearthly::Merge
{

LocalStore::LocalStore(const Config::TestStoreConfig& products, StoreJournal& journal, Platform::Scheduler& loop,
                       Platform::ILog& log, LocalStoreSettings settings)
    : _products(products), _journal(journal), _loop(loop), _log(log), _settings(settings), _scope(&log)
{
    // _Exit runs no destructors or exit handlers, so nothing gets a last chance to save, as in a
    // real crash.
    ExitProcess = [](int code) { std::_Exit(code); };
}

LocalStore::~LocalStore()
{
    _scope.Clear();
}

void LocalStore::Initialize(const std::vector<std::string>& consumableProductIds, IStoreListener& listener)
{
    // After a failed start-up both flags are false, so a later call tries again.
    if (_starting || _ready)
    {
        return;
    }
    _listener = &listener;
    _registered = std::set<std::string>(consumableProductIds.begin(), consumableProductIds.end());
    _starting = true;
    _scope.Spawn(StartUp());
}

Platform::Task<void> LocalStore::StartUp()
{
    co_await _loop.Delay(_settings.StartupMs);
    _starting = false;
    if (_settings.FailStartup)
    {
        _listener->OnInitializeFailed("the test store is set to fail its start-up");
        co_return;
    }
    // Set before the callback, because FindProduct answers nullopt until then and the listener may
    // ask for prices at once.
    _ready = true;
    _listener->OnInitialized();
    // What was paid for and never confirmed is owed to the player.
    for (const StoreJournal::Transaction& transaction : _journal.PendingTransactions())
    {
        _log.Info(Platform::Format("Test store delivers the unconfirmed purchase {0} of {1} again",
                                   transaction.TransactionId, transaction.ProductId));
        // The loop walks a copy of the pending list, so a confirmation may change and prune the
        // journal meanwhile.
        Deliver(transaction);
    }
}

std::optional<StoreProduct> LocalStore::FindProduct(const std::string& productId) const
{
    if (!_ready || _registered.count(productId) == 0)
    {
        return std::nullopt;
    }
    for (const Config::TestStoreProduct& product : _products.Products)
    {
        if (product.ProductId == productId)
        {
            return StoreProduct{product.ProductId, product.LocalizedPrice, product.IsoCurrencyCode, product.Title,
                                product.AvailableToPurchase};
        }
    }
    return std::nullopt;
}

void LocalStore::InitiatePurchase(const std::string& productId)
{
    // A question can only be open after Initialize, so _listener is set here; further down it may
    // still be null.
    if (_question)
    {
        _listener->OnPurchaseFailed(productId, "ExistingPurchasePending");
        return;
    }
    const auto product = FindProduct(productId);
    if (!product || !product->AvailableToPurchase)
    {
        if (_listener != nullptr)
        {
            _listener->OnPurchaseFailed(productId, "ProductUnavailable");
        }
        return;
    }
    _question = Question{product->Id, product->Title.empty() ? product->Id : product->Title,
                         product->LocalizedPriceString + " " + product->IsoCurrencyCode};
    QuestionChanged.Raise();
}

void LocalStore::CloseQuestion()
{
    _question.reset();
    QuestionChanged.Raise();
}

void LocalStore::Buy()
{
    if (!_question)
    {
        return;
    }
    // Copied first, since CloseQuestion destroys the question that holds the id.
    const std::string productId = _question->ProductId;
    CloseQuestion();
    // Journaled before the game hears of it: paid is paid, whatever happens next.
    const StoreJournal::Transaction transaction = _journal.AddPending(productId);
    // Passes a local copy: AddPending returns a reference into the journal's list, which a
    // confirmation may prune.
    Deliver(transaction);
}

void LocalStore::Cancel()
{
    if (!_question)
    {
        return;
    }
    const std::string productId = _question->ProductId;
    CloseQuestion();
    _listener->OnPurchaseFailed(productId, "UserCancelled");
}

void LocalStore::Fail()
{
    if (!_question)
    {
        return;
    }
    const std::string productId = _question->ProductId;
    CloseQuestion();
    _listener->OnPurchaseFailed(productId, "PaymentDeclined");
}

void LocalStore::Deliver(const StoreJournal::Transaction& transaction)
{
    if (_listener->ProcessPurchase(transaction.ProductId, transaction.TransactionId) !=
        PurchaseProcessingResult::Complete)
    {
        return;
    }
    if (_settings.ExitBeforeConfirm)
    {
        _log.Info(Platform::Format("Test store stops before confirming {0}", transaction.TransactionId));
        ExitProcess(CrashExitCode);
        // Reached when a replaced ExitProcess returns; the transaction then stays pending, as
        // after a real exit.
        return;
    }
    ConfirmPendingPurchase(transaction.TransactionId);
}

void LocalStore::ConfirmPendingPurchase(const std::string& transactionId)
{
    _journal.MarkConfirmed(transactionId);
}

} // namespace Hearthly::Merge
