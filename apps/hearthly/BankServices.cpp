/*
 * Builds the bank's services in one initialiser list, where later ones are handed earlier ones, so
 * the declaration order in the class is the construction order this wiring relies on. Start then
 * loads the stored state before the advertisements begin, and the destructor stops saving before
 * it disposes the services.
 */
#include "BankServices.h"

#include "Config/ContentPack.h"
#include "Platform/IClock.h"
#include "PlayerInfo/PlayerInfo.h"

#include <cstdio>
#include <random>

namespace Hearthly::Merge::App
{

namespace
{
std::filesystem::path JournalPath(const std::filesystem::path& dataFolder)
{
    // An empty folder stays an empty path; joining would give the bare file name, which resolves
    // against the working directory.
    return dataFolder.empty() ? std::filesystem::path() : dataFolder / StoreJournal::FileName;
}
std::string RunTag()
{
    std::random_device random;
    // Eight hexadecimal digits and the closing zero: 42 becomes "0000002a".
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(random()));
    return tag;
}
} // namespace

BankServices::BankServices(Environment e)
    : _committer(e.Committer != nullptr ? *e.Committer : static_cast<IPurchaseCommitter&>(_records)),
      _ownRecords(e.Committer == nullptr), _journal(JournalPath(e.SaveFolder.empty() ? e.DataFolder : e.SaveFolder), e.Log,
               // Each run names its transactions after its first moment and a random part (the
               // virtual clock of headless runs starts at the same moment), so they never repeat ids
               // handed out before.
               "test" + std::to_string(e.Clock.LocalNow().ToUnixMilliseconds()) + "-" + RunTag()),
      _store(e.Pack.TestStore, _journal, e.Loop, e.Log, e.Settings.Store),
      _adsService(e.Loop, e.Log, e.Settings.Ads), _ads(_adsService, e.Loop, e.Clock, e.Log, e.Settings.AdsGameId),
      _purchaser(_store, e.Pack.Bank, e.Player, _ledger, _committer, e.Log), _bonuses(_purchaser),
      _records(e.Store, e.Stats, _bonuses, _ledger, _ads, e.Clock, e.Log),
      _chests(e.Player, e.Board, e.CellItems, e.Pack.LevelupRewards, e.Random), _versions(e.DataFolder)
{
}

BankServices::~BankServices()
{
    // Saving ends first, while the services the records were built over are still undisposed.
    _records.StopSaving();
    _ads.Dispose();
    _bonuses.Dispose();
    _chests.Dispose();
}

void BankServices::Start()
{
    _journal.Load();
    // The bank restores and saves its records itself only when they are also its committer.
    // Restoring comes first, so that saving starts from the stored state.
    if (_ownRecords)
    {
        _records.Restore();
        _records.StartSaving();
    }
    _ads.Start();
}

void BankServices::OnFocusGained()
{
    _ads.UpdateTimers();
}

nlohmann::ordered_json BankServices::DescribeRecords() const
{
    nlohmann::ordered_json records = _records.Describe();
    auto pending = nlohmann::ordered_json::array();
    for (const StoreJournal::Transaction& transaction : _journal.PendingTransactions())
    {
        nlohmann::ordered_json entry;
        entry["TransactionId"] = transaction.TransactionId;
        entry["ProductId"] = transaction.ProductId;
        pending.push_back(std::move(entry));
    }
    records["TestStoreJournal"] = std::move(pending);
    return records;
}

} // namespace Hearthly::Merge::App
