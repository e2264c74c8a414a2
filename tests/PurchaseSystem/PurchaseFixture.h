/*
 * Wires the purchase path, from test store through purchaser and ledger to the saved records, over
 * a hand-driven clock and an in-memory device. Start builds the services in dependency order and
 * loads what was saved before the purchaser is initialised; Stop takes them down, users before
 * what they use. The clock, loop, log, device and folder sit outside that cycle, which is how
 * state carries over a restart. Grants are committed through a small forwarder that points at the
 * current records.
 */
#pragma once

#include "BonusManager/BonusManager.h"
#include "Config/ScriptableObjectBankConfig.h"
#include "Config/TestStoreProduct.h"
#include "Hearthly.AdsSystem/AndroidAdsSystem.h"
#include "Hearthly.AdsSystem/SimulatedAdsService.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/Scheduler.h"
#include "PlayerInfo/PlayerInfo.h"
#include "PlayerStats/PlayerStats.h"
#include "PurchaseSystem/LocalStore.h"
#include "PurchaseSystem/PurchaseLedger.h"
#include "PurchaseSystem/Purchaser.h"
#include "PurchaseSystem/StoreJournal.h"
#include "SaveSystem/BankRecords.h"

#include <filesystem>
#include <memory>
#include <random>

namespace Hearthly::Merge::Testing
{

// Two gem packs on the test store, with a device (key-value store, journal file) that survives
// "restarts": Restart() throws the game's services away, as a killed process would, and builds
// them again on what the device kept.
class PurchaseWorld
{
  public:
    static constexpr int64_t StartupMs = 1500;

    explicit PurchaseWorld(LocalStoreSettings settings = {})
    {
        // Replaces whatever the caller passed, so that WaitForStore always advances by the delay
        // the store really has.
        settings.StartupMs = StartupMs;
        Settings = settings;
        std::random_device seed;
        // The random suffix keeps fixtures running at the same time out of each other's journal
        // file.
        Folder = std::filesystem::temp_directory_path() / ("hearthly-purchase-" + std::to_string(seed()));
        std::filesystem::create_directories(Folder);
        Config::GemBankItem small;
        small.TextKey = "GemsPack1";
        small.GoogleStoreKey = "gems.small";
        small.Value = 50;
        small.ExtraGifts = {{ItemId::Log, 2, 2}};
        Config::GemBankItem large;
        large.TextKey = "GemsPack2";
        large.GoogleStoreKey = "gems.large";
        large.Value = 600;
        large.ExtraGifts = {{ItemId::ChestGold, 1, 1}, {ItemId::Clay, 2, 3}};
        Bank._bankItems = {small, large};
        Products.Products = {{"gems.small", "0.99", "USD", "50 gems", true}, {"gems.large", "9.99", "USD", "600 gems", true}};
        // Comes last because the services are built on the bank, products and settings filled in
        // above.
        Start();
    }

    ~PurchaseWorld()
    {
        Stop();
        // The error_code overload reports a failed removal instead of throwing, which a destructor
        // must not do.
        std::error_code error;
        std::filesystem::remove_all(Folder, error);
    }

    void Start()
    {
        Stats = std::make_unique<PlayerStats>();
        Player = std::make_unique<PlayerInfo>(Stats.get(), Loop, Log);
        // The first start uses "run1", the next "run2", so each run has its own series of
        // transaction ids.
        Journal = std::make_unique<StoreJournal>(Folder / StoreJournal::FileName, Log, "run" + std::to_string(++Runs));
        Store = std::make_unique<LocalStore>(Products, *Journal, Loop, Log, Settings);
        // Counts the exit request instead of ending the test process.
        Store->ExitProcess = [this](int) { ++Exits; };
        AdsService = std::make_unique<Ads::SimulatedAdsService>(Loop, Log, Ads::SimulatedAdsSettings{});
        AdsSystem = std::make_unique<Ads::AndroidAdsSystem>(*AdsService, Loop, Clock, Log, "1234567");
        Ledger = std::make_unique<PurchaseLedger>();
        Buyer = std::make_unique<Purchaser>(*Store, Bank, *Player, *Ledger, Committer, Log);
        Bonuses = std::make_unique<Bonuses::BonusManager>(*Buyer);
        Records = std::make_unique<Save::BankRecords>(Device, *Stats, *Bonuses, *Ledger, *AdsSystem, Clock, Log);
        Committer.Target = Records.get();
        // The journal and the records are read before Initialize, so the purchaser starts on
        // restored state rather than on a fresh game.
        Journal->Load();
        Records->Restore();
        Records->StartSaving();
        Buyer->Initialize();
    }

    void Stop()
    {
        // Cleared first because it is a raw pointer to the records destroyed on the next line; a
        // commit in between is refused.
        Committer.Target = nullptr;
        Records.reset();
        Bonuses.reset();
        Buyer.reset();
        Ledger.reset();
        AdsSystem.reset();
        AdsService.reset();
        Store.reset();
        Journal.reset();
        // The check lets Stop run when no player exists, for instance twice in a row.
        if (Player)
        {
            Player->Dispose();
        }
        Player.reset();
        Stats.reset();
    }

    // A kill: what was not flushed is lost; the gems come back from the saved counters record.
    void Restart()
    {
        Stop();
        // Done after Stop, so unflushed writes made during the teardown are lost as well.
        Device.LoseUnflushed();
        Start();
    }

    void WaitForStore() { Loop.AdvanceBy(StartupMs); }

    // The gems of the counters record as the device holds it.
    int32_t SavedGems() const
    {
        const std::string text = Device.GetString(Save::BankRecords::PlayerInfoKey);
        // With exceptions switched off, bad or missing text yields a value that is not an object,
        // and the result is -1, distinct from a saved count of 0.
        const auto json = nlohmann::json::parse(text, nullptr, false);
        return json.is_object() && json.contains("Gems") ? json["Gems"].get<int32_t>() : -1;
    }

    // Declared ahead of the services, these outlive them on destruction; the clock also precedes
    // the loop that refers to it.
    Platform::ManualClock Clock;
    Platform::Scheduler Loop{Clock};
    Platform::CapturingLog Log;
    Platform::MemoryKeyValueStore Device;
    std::filesystem::path Folder;
    LocalStoreSettings Settings;
    Config::ScriptableObjectBankConfig Bank;
    Config::TestStoreConfig Products;
    // The purchaser commits through the records, which need the bonuses, which need the purchaser.
    struct ForwardingCommitter final : IPurchaseCommitter
    {
        Save::BankRecords* Target = nullptr;
        int Commits = 0;
        bool CommitGrant() override
        {
            // Counts attempts, including those that are refused or fail.
            ++Commits;
            return Target != nullptr && Target->CommitGrant();
        }
    } Committer;
    int Runs = 0;
    int Exits = 0;

    std::unique_ptr<PlayerStats> Stats;
    std::unique_ptr<PlayerInfo> Player;
    std::unique_ptr<StoreJournal> Journal;
    std::unique_ptr<LocalStore> Store;
    std::unique_ptr<Ads::SimulatedAdsService> AdsService;
    std::unique_ptr<Ads::AndroidAdsSystem> AdsSystem;
    std::unique_ptr<PurchaseLedger> Ledger;
    std::unique_ptr<Purchaser> Buyer;
    std::unique_ptr<Bonuses::BonusManager> Bonuses;
    std::unique_ptr<Save::BankRecords> Records;
};

} // namespace Hearthly::Merge::Testing
