/*
 * Remembers the test store's paid transactions in a JSON file, so that unconfirmed ones survive a
 * restart. Load takes over what an earlier run left, AddPending and MarkConfirmed change the list
 * and write the whole file each time, and PendingTransactions tells the store what to deliver
 * again. Ids join the series and a rising counter. Pending entries are kept until they are
 * confirmed, while confirmed ones are pruned from the oldest on. With an empty path the journal
 * lives in memory only.
 */
#include "PurchaseSystem/StoreJournal.h"

#include "Platform/Files.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"
#include "Platform/Json.h"

#include <algorithm>

namespace Hearthly::Merge
{

namespace
{
constexpr size_t MaxIdLength = 256;

// FromJson compares against these same two words, so a change here makes existing files
// unreadable.
const char* StateName(StoreJournal::State state)
{
    return state == StoreJournal::State::Pending ? "Pending" : "Confirmed";
}

// Accepts texts of 1 to 256 bytes. The type is tested first because get_ref throws on a value that
// is not a string.
bool ShortText(const nlohmann::json& value)
{
    return value.is_string() && !value.get_ref<const std::string&>().empty() &&
           value.get_ref<const std::string&>().size() <= MaxIdLength;
}
} // namespace

StoreJournal::StoreJournal(std::filesystem::path path, Platform::ILog& log, std::string series)
    : _path(std::move(path)), _log(&log), _series(std::move(series))
{
}

// Replaces the list in memory with the one from the file, so it belongs before the first
// AddPending. A missing file is no error and leaves the journal as it was.
void StoreJournal::Load()
{
    if (_path.empty())
    {
        return;
    }
    // Writes cut off by a crash leave temporary files that nothing reads.
    Platform::Files::RemoveTemporaries(_path);
    if (!Platform::Files::Exists(_path))
    {
        return;
    }
    std::string error;
    auto text = Platform::Files::ReadAll(_path, &error);
    std::optional<StoreJournal> read;
    if (text)
    {
        // Yields a separate journal without a path; only its counter and its transactions are
        // taken over below, so this object keeps its own path and series.
        read = FromJson(*text, *_log, error);
    }
    if (!read)
    {
        // Kept aside, never overwritten: the transactions in it may still be owed to the player.
        const std::filesystem::path aside = _path.string() + ".unreadable";
        std::string moveError;
        Platform::Files::Remove(aside);
        Platform::Files::MoveAside(_path, aside, &moveError);
        _log->Error(Platform::Format("Test store journal {0} cannot be read ({1}); kept as {2}", _path.string(), error,
                                     aside.string()));
        return;
    }
    // New ids are of this run's own series: the file may be older than the last ids handed out
    // (a write that failed), and an id granted before must never come again.
    if (read->_series == _series)
    {
        // With the counter at 1 and 7 in the file, the next id of the same series ends in -7. For
        // another series the counter stays at 1, and the differing prefix keeps the ids apart.
        _nextTransaction = std::max(_nextTransaction, read->_nextTransaction);
    }
    _transactions = std::move(read->_transactions);
}

const StoreJournal::Transaction& StoreJournal::AddPending(const std::string& productId)
{
    Transaction transaction;
    // The counter moves on with every call, even if the save below fails, so one run does not hand
    // out an id twice.
    transaction.TransactionId = Platform::Format("{0}-{1}", _series, _nextTransaction++);
    transaction.ProductId = productId;
    _transactions.push_back(std::move(transaction));
    Prune();
    Save();
    // Still the new entry, because Prune erases confirmed ones only and this one is pending. The
    // reference is good only until the list changes again, so callers that go on to confirm should
    // hold a copy.
    return _transactions.back();
}

void StoreJournal::MarkConfirmed(std::string_view transactionId)
{
    for (Transaction& transaction : _transactions)
    {
        // An unknown or already confirmed id matches nothing, so repeating a confirmation is
        // harmless and writes no file.
        if (transaction.TransactionId == transactionId && transaction.TransactionState == State::Pending)
        {
            transaction.TransactionState = State::Confirmed;
            Prune();
            Save();
            // Leaving at once is required: Prune may have erased entries from the list this loop
            // is walking.
            return;
        }
    }
}

// Returns copies in the order of purchase, so the caller may confirm entries while going through
// them.
std::vector<StoreJournal::Transaction> StoreJournal::PendingTransactions() const
{
    std::vector<Transaction> pending;
    for (const Transaction& transaction : _transactions)
    {
        if (transaction.TransactionState == State::Pending)
        {
            pending.push_back(transaction);
        }
    }
    return pending;
}

void StoreJournal::Prune()
{
    size_t confirmed = static_cast<size_t>(std::count_if(_transactions.begin(), _transactions.end(),
                                                         [](const Transaction& t) { return t.TransactionState == State::Confirmed; }));
    // Walks from the oldest entry and stops once few enough confirmed ones are left. If the limit
    // were 2, the list C1 P2 C3 C4 (C confirmed, P pending) would lose C1 and keep P2 C3 C4.
    for (auto it = _transactions.begin(); it != _transactions.end() && confirmed > MaxConfirmedKept;)
    {
        if (it->TransactionState == State::Confirmed)
        {
            // erase returns the entry after the removed one, so the iterator must not be advanced
            // as well.
            it = _transactions.erase(it);
            --confirmed;
        }
        else
        {
            ++it;
        }
    }
}

void StoreJournal::Save()
{
    if (_path.empty())
    {
        return;
    }
    std::string error;
    _lastSaveOk = Platform::Files::WriteAtomic(_path, Platform::Json::Dump(ToJson(), 2) + "\n", &error);
    // Reports only the first of several failed writes in a row; a successful write arms the report
    // again.
    if (!_lastSaveOk && !_saveErrorReported)
    {
        _saveErrorReported = true;
        _log->Error(Platform::Format("Test store journal {0} cannot be written: {1}", _path.string(), error));
    }
    if (_lastSaveOk)
    {
        _saveErrorReported = false;
    }
}

nlohmann::ordered_json StoreJournal::ToJson() const
{
    nlohmann::ordered_json json;
    json["Series"] = _series;
    json["NextTransaction"] = _nextTransaction;
    // Created explicitly so that an empty journal is written as [] and not as null, which FromJson
    // would reject.
    json["Transactions"] = nlohmann::ordered_json::array();
    for (const Transaction& transaction : _transactions)
    {
        nlohmann::ordered_json entry;
        entry["TransactionId"] = transaction.TransactionId;
        entry["ProductId"] = transaction.ProductId;
        entry["State"] = StateName(transaction.TransactionState);
        json["Transactions"].push_back(std::move(entry));
    }
    return json;
}

// Accepts a record whole or not at all: the first bad field sets error and returns nullopt, so no
// partly read list gets out. The log is only needed to construct the result.
std::optional<StoreJournal> StoreJournal::FromJson(std::string_view text, Platform::ILog& log, std::string& error)
{
    const auto parsed = Platform::Json::Parse(text, FileName, &error);
    if (!parsed)
    {
        return std::nullopt;
    }
    const nlohmann::json& json = *parsed;
    if (!json.is_object())
    {
        error = "not a JSON object";
        return std::nullopt;
    }
    StoreJournal journal({}, log);
    const auto series = json.find("Series");
    if (series == json.end() || !ShortText(*series))
    {
        error = "\"Series\" is not a short text";
        return std::nullopt;
    }
    journal._series = series->get<std::string>();
    const auto next = json.find("NextTransaction");
    // A counter of 0 or less is refused; the lowest accepted value is 1.
    if (next == json.end() || !next->is_number_integer() || next->get<int64_t>() < 1)
    {
        error = "\"NextTransaction\" is not a positive whole number";
        return std::nullopt;
    }
    journal._nextTransaction = next->get<int64_t>();
    const auto transactions = json.find("Transactions");
    if (transactions == json.end() || !transactions->is_array() || transactions->size() > MaxTransactions)
    {
        error = "\"Transactions\" is not an array of at most " + std::to_string(MaxTransactions);
        return std::nullopt;
    }
    for (size_t i = 0; i < transactions->size(); ++i)
    {
        const nlohmann::json& entry = (*transactions)[i];
        const std::string place = "/Transactions/" + std::to_string(i);
        // The object test must come first, since value() throws on other types. A missing key
        // gives null, which fails the string tests just like a wrong type.
        if (!entry.is_object() || !ShortText(entry.value("TransactionId", nlohmann::json())) ||
            !ShortText(entry.value("ProductId", nlohmann::json())) || !entry.value("State", nlohmann::json()).is_string())
        {
            error = place + ": a transaction needs a TransactionId, a ProductId and a State";
            return std::nullopt;
        }
        Transaction transaction;
        // The key is known to exist here; operator[] on a const object must not be used with a
        // missing one.
        transaction.TransactionId = entry["TransactionId"].get<std::string>();
        transaction.ProductId = entry["ProductId"].get<std::string>();
        const std::string state = entry["State"].get<std::string>();
        if (state == "Pending")
        {
            transaction.TransactionState = State::Pending;
        }
        else if (state == "Confirmed")
        {
            transaction.TransactionState = State::Confirmed;
        }
        else
        {
            // A state that is not known fails the whole record, because guessing could drop an
            // owed purchase or deliver a finished one again.
            error = place + "/State: unknown state \"" + state + "\"";
            return std::nullopt;
        }
        journal._transactions.push_back(std::move(transaction));
    }
    return journal;
}

} // namespace Hearthly::Merge
