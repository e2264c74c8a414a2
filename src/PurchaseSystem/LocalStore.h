#pragma once

#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "PurchaseSystem/IStoreService.h"
#include "PurchaseSystem/LocalStoreSettings.h"
#include "PurchaseSystem/StoreJournal.h"

#include <functional>
#include <optional>
#include <set>

namespace Hearthly::Platform
{
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
struct TestStoreConfig;
}

namespace Hearthly::Merge
{

// The desktop stand-in for the platform store. It sells the products of a content table, becomes
// ready after a short start-up on the game's clock, and asks about every purchase in a modal
// "test store, no real money" dialog (Buy, Cancel, Fail) that the interface draws from this
// object. Paid transactions are journaled; those the game did not confirm are delivered again
// once the store is ready at the next start.
class LocalStore final : public IStoreService
{
  public:
    struct Question
    {
        std::string ProductId;
        std::string Title;
        std::string Price;
    };

    // Exit code of ExitBeforeConfirm.
    static constexpr int CrashExitCode = 86;

    LocalStore(const Config::TestStoreConfig& products, StoreJournal& journal, Platform::Scheduler& loop,
               Platform::ILog& log, LocalStoreSettings settings);
    ~LocalStore() override;

    // --- IStoreService ---
    void Initialize(const std::vector<std::string>& consumableProductIds, IStoreListener& listener) override;
    std::optional<StoreProduct> FindProduct(const std::string& productId) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& transactionId) override;

    bool IsReady() const { return _ready; }
    // The purchase the dialog asks about, while it is open.
    const std::optional<Question>& OpenQuestion() const { return _question; }
    // The dialog's three answers; nothing while no dialog is open.
    void Buy();
    void Cancel();
    void Fail();
    // The dialog opened or closed.
    Platform::Event<> QuestionChanged;

    // Replaces the process's exit for ExitBeforeConfirm (tests).
    std::function<void(int)> ExitProcess;

  private:
    Platform::Task<void> StartUp();
    void Deliver(const StoreJournal::Transaction& transaction);
    void CloseQuestion();

    const Config::TestStoreConfig& _products;
    StoreJournal& _journal;
    Platform::Scheduler& _loop;
    Platform::ILog& _log;
    LocalStoreSettings _settings;
    IStoreListener* _listener = nullptr;
    std::set<std::string> _registered;
    std::optional<Question> _question;
    bool _ready = false;
    bool _starting = false;
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge
