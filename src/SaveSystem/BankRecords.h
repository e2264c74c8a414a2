#pragma once

#include "PurchaseSystem/IPurchaseCommitter.h"

#include "Platform/Event.h"

#include <nlohmann/json.hpp>

namespace Hearthly::Platform
{
class IClock;
class IKeyValueStore;
class ILog;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class PlayerStats;
class PurchaseLedger;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ads
{
class IAdsSystem;
}

namespace Hearthly::Merge::Bonuses
{
class BonusManager;
}

namespace Hearthly::Merge::Save
{

// The bank's saved records in the key-value store: untaken bonuses ("Bonuses_1.07"), the ads model
// ("AdsSystem") and the granted store transactions ("Purchases_1.07"). Restores them at start,
// writes each on its service's change, and commits a grant (with the player's counters) in one
// flush. A record that cannot be read is logged, copied aside under "<key>_unreadable" and left
// out; its service keeps its fresh state.
class BankRecords final : public IPurchaseCommitter
{
  public:
    static constexpr const char* PlayerInfoKey = "PlayerInfo_1.07";

    BankRecords(Platform::IKeyValueStore& store, PlayerStats& stats, Bonuses::BonusManager& bonuses,
                PurchaseLedger& ledger, Ads::IAdsSystem& ads, const Platform::IClock& clock, Platform::ILog& log);
    ~BankRecords() override;
    BankRecords(const BankRecords&) = delete;
    BankRecords& operator=(const BankRecords&) = delete;

    // Reads the three records into their services; the ads' timers are brought up to date.
    void Restore();
    // Writes each record when its service changes.
    void StartSaving();
    void StopSaving();

    // Counters, bonuses and granted transactions, then one flush.
    bool CommitGrant() override;

    // The records as their writers write them, under their keys.
    nlohmann::ordered_json Describe() const;

  private:
    void WriteBonuses();
    void WriteAds();
    void WriteLedger();
    void KeepAside(const char* key, const std::string& text, const std::string& error);

    Platform::IKeyValueStore& _store;
    PlayerStats& _stats;
    Bonuses::BonusManager& _bonuses;
    PurchaseLedger& _ledger;
    Ads::IAdsSystem& _ads;
    const Platform::IClock& _clock;
    Platform::ILog& _log;
    std::string _lastAdsText;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Save
