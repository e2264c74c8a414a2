#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge
{

// The desktop test store's own book of transactions, kept in the data folder as a real store keeps
// its own: a paid purchase is Pending until the game confirms it, and every pending one is delivered
// again at the next start. Written atomically after every change.
class StoreJournal
{
  public:
    enum class State
    {
        Pending,
        Confirmed,
    };

    struct Transaction
    {
        std::string TransactionId;
        std::string ProductId;
        State TransactionState = State::Pending;
    };

    static constexpr std::string_view FileName = "teststore-journal.json";
    // Confirmed transactions are history; the oldest are let go.
    static constexpr size_t MaxConfirmedKept = 50;
    static constexpr size_t MaxTransactions = 1000;

    // path empty: kept in memory only (tests). series names the ids this journal hands out, also
    // after reading a file of another series: it must be unique per run, so that a lost write, a
    // lost or an unreadable file never hands out an id that was granted before.
    StoreJournal(std::filesystem::path path, Platform::ILog& log, std::string series = "test");

    // Reads the file; one that cannot be read is moved aside, logged, and the journal starts empty.
    void Load();
    // A new paid transaction, Pending; saved before it returns. Its id is unique across restarts.
    const Transaction& AddPending(const std::string& productId);
    // Nothing for an unknown id.
    void MarkConfirmed(std::string_view transactionId);
    std::vector<Transaction> PendingTransactions() const;
    const std::vector<Transaction>& Transactions() const { return _transactions; }
    // False when the last write failed (reported once).
    bool LastSaveSucceeded() const { return _lastSaveOk; }

    // {"Series": s, "NextTransaction": n, "Transactions": [{"TransactionId", "ProductId", "State"}]}
    nlohmann::ordered_json ToJson() const;
    // nullopt and error for a record that is not such an object.
    static std::optional<StoreJournal> FromJson(std::string_view text, Platform::ILog& log, std::string& error);

  private:
    void Save();
    void Prune();

    std::filesystem::path _path;
    Platform::ILog* _log;
    std::string _series;
    int64_t _nextTransaction = 1;
    std::vector<Transaction> _transactions;
    bool _lastSaveOk = true;
    bool _saveErrorReported = false;
};

} // namespace Hearthly::Merge
