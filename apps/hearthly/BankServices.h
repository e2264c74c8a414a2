#pragma once

#include "BankSettings.h"
#include "BonusManager/BonusManager.h"
#include "GiftsGiver/ChestsGiver.h"
#include "Hearthly.AdsSystem/AndroidAdsSystem.h"
#include "Hearthly.AdsSystem/SimulatedAdsService.h"
#include "PurchaseSystem/LocalStore.h"
#include "PurchaseSystem/PurchaseLedger.h"
#include "PurchaseSystem/Purchaser.h"
#include "PurchaseSystem/StoreJournal.h"
#include "SaveSystem/BankRecords.h"
#include "SavesFolderVersions.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace Hearthly::Platform
{
class IClock;
class IKeyValueStore;
class IRandom;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class ContentPack;
}

namespace Hearthly::Merge
{
class CellItemFactory;
class PlayerInfo;
class PlayerStats;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::App
{

// The application-level services of the bank: the test store and its journal, the purchaser, the
// bonuses, the rewarded ads with the simulated advertisement, the level-up chests and the bank's
// saved records. Live from launch to quit.
class BankServices
{
  public:
    struct Environment
    {
        const std::filesystem::path& DataFolder;
        const BankSettings& Settings;
        const Config::ContentPack& Pack;
        Platform::IKeyValueStore& Store;
        const Platform::IClock& Clock;
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        Platform::IRandom& Random;
        PlayerStats& Stats;
        PlayerInfo& Player;
        Grid& Board;
        CellItemFactory& CellItems;
        // Makes a grant durable before the store is told; null: the bank's own records commit it.
        IPurchaseCommitter* Committer = nullptr;
        // The save slot, whose store keeps the ledger of granted purchases: the test store's
        // journal lives beside it, one journal per ledger. Empty: the data folder.
        std::filesystem::path SaveFolder = {};
    };

    explicit BankServices(Environment environment);
    ~BankServices();
    BankServices(const BankServices&) = delete;
    BankServices& operator=(const BankServices&) = delete;

    // Reads the journal (and, without a committer of the game's, the bank's own records, which it
    // then saves) and starts the advertisements.
    void Start();
    // The application is back from the background: the ads' periods are caught up.
    void OnFocusGained();

    LocalStore& Store() { return _store; }
    Purchaser& Purchases() { return _purchaser; }
    Bonuses::BonusManager& Bonuses() { return _bonuses; }
    Ads::SimulatedAdsService& AdScreen() { return _adsService; }
    Ads::AndroidAdsSystem& Ads() { return _ads; }
    Save::BankRecords& Records() { return _records; }
    PurchaseLedger& Ledger() { return _ledger; }
    IPurchaseCommitter& Committer() { return _committer; }
    const Ui::IPreviousInstalledVersions& Versions() const { return _versions; }
    const StoreJournal& Journal() const { return _journal; }

    // {"AdsSystem", "Bonuses_1.07", "Purchases_1.07", "TestStoreJournal": the pending transactions}
    nlohmann::ordered_json DescribeRecords() const;

  private:
    // The save system's, or _records.
    IPurchaseCommitter& _committer;
    bool _ownRecords;
    PurchaseLedger _ledger;
    StoreJournal _journal;
    LocalStore _store;
    Ads::SimulatedAdsService _adsService;
    Ads::AndroidAdsSystem _ads;
    Purchaser _purchaser;
    Bonuses::BonusManager _bonuses;
    Save::BankRecords _records;
    ChestsGiver _chests;
    SavesFolderVersions _versions;
};

} // namespace Hearthly::Merge::App
