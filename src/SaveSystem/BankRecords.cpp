/*
 * Moves the bank's state between its services and the key-value store. Restore parses each stored
 * text and hands the result to its service; StartSaving then subscribes to the bonuses and the
 * ads, whose changes are written as they happen. The ledger has no subscription: it reaches the
 * store through CommitGrant, together with the counters and bonuses. Restore belongs before
 * StartSaving, otherwise the models it sets can trigger writes of what was just read.
 */
#include "SaveSystem/BankRecords.h"

#include "BonusManager/BonusManager.h"
#include "BonusManager/BonusesJson.h"
#include "Hearthly.AdsSystem/AdsModelJson.h"
#include "Hearthly.AdsSystem/IAdsSystem.h"
#include "Platform/IClock.h"
#include "Platform/IKeyValueStore.h"
#include "Platform/ILog.h"
#include "Platform/Json.h"
#include "PlayerStats/PlayerStats.h"
#include "PurchaseSystem/PurchaseLedger.h"
#include "SaveSystem/PlayerStatsJsonWriter.h"

namespace Hearthly::Merge::Save
{

BankRecords::BankRecords(Platform::IKeyValueStore& store, PlayerStats& stats, Bonuses::BonusManager& bonuses,
                         PurchaseLedger& ledger, Ads::IAdsSystem& ads, const Platform::IClock& clock,
                         Platform::ILog& log)
    : _store(store), _stats(stats), _bonuses(bonuses), _ledger(ledger), _ads(ads), _clock(clock), _log(log)
{
}

BankRecords::~BankRecords()
{
    // The handlers capture this, so they are dropped before the members they use are destroyed.
    StopSaving();
}

void BankRecords::KeepAside(const char* key, const std::string& text, const std::string& error)
{
    _log.Error(std::string("Saved record ") + key + " cannot be read (" + error + "); kept as " + key +
               "_unreadable");
    // Later writes replace the text under the original key, so this copy is what preserves the
    // unreadable one.
    _store.SetString(std::string(key) + "_unreadable", text);
}

void BankRecords::Restore()
{
    std::string error;
    if (_store.HasKey(Bonuses::BonusesJson::Key))
    {
        const std::string text = _store.GetString(Bonuses::BonusesJson::Key);
        if (auto bonuses = Bonuses::BonusesJson::Read(text, error))
        {
            _bonuses.SetBonuses(std::move(*bonuses));
        }
        else
        {
            KeepAside(Bonuses::BonusesJson::Key.data(), text, error);
        }
    }
    if (_store.HasKey(PurchaseLedger::Key))
    {
        const std::string text = _store.GetString(PurchaseLedger::Key);
        if (auto ledger = PurchaseLedger::Read(text, error))
        {
            _ledger = std::move(*ledger);
        }
        else
        {
            KeepAside(PurchaseLedger::Key.data(), text, error);
        }
    }
    bool adsRestored = false;
    if (_store.HasKey(Ads::AdsModelJson::Key))
    {
        const std::string text = _store.GetString(Ads::AdsModelJson::Key);
        if (auto model = Ads::AdsModelJson::Read(text, error))
        {
            _ads.SetModel(*model);
            adsRestored = true;
        }
        else
        {
            KeepAside(Ads::AdsModelJson::Key.data(), text, error);
        }
    }
    // Reached both when no ads record exists and when the stored one was rejected.
    if (!adsRestored)
    {
        _ads.UpdateTimers();
    }
}

void BankRecords::StartSaving()
{
    // Clearing first keeps one handler per service; a second call would otherwise add handlers and
    // repeat every write.
    StopSaving();
    _subscriptions += _bonuses.Changed().Subscribe([this] { WriteBonuses(); });
    _subscriptions += _ads.Changed().Subscribe([this] { WriteAds(); });
}

void BankRecords::StopSaving()
{
    _subscriptions.Clear();
}

void BankRecords::WriteBonuses()
{
    _store.SetString(Bonuses::BonusesJson::Key, Bonuses::BonusesJson::Write(_bonuses.UntakenBonuses()));
}

void BankRecords::WriteAds()
{
    // The countdown ticks every second; the record changes only when a view is counted or reset.
    std::string text = Ads::AdsModelJson::Write(_ads.Model());
    // Restore leaves _lastAdsText empty, so the first change after a start is written even if the
    // store already holds the same text.
    if (text != _lastAdsText)
    {
        _store.SetString(Ads::AdsModelJson::Key, text);
        _lastAdsText = std::move(text);
    }
}

void BankRecords::WriteLedger()
{
    _store.SetString(PurchaseLedger::Key, PurchaseLedger::Write(_ledger));
}

// Puts what was granted and the ledger that remembers the grant into the store before the single
// Flush, whose result is returned. Flushing between them could keep one without the other if the
// game stopped there.
bool BankRecords::CommitGrant()
{
    _store.SetString(PlayerInfoKey, PlayerStatsJsonWriter::Write(_stats, _clock.LocalNow()));
    WriteBonuses();
    WriteLedger();
    return _store.Flush();
}

nlohmann::ordered_json BankRecords::Describe() const
{
    nlohmann::ordered_json records;
    records[std::string(Ads::AdsModelJson::Key)] = Ads::AdsModelJson::ToJson(_ads.Model());
    records[std::string(Bonuses::BonusesJson::Key)] = Bonuses::BonusesJson::ToJson(_bonuses.UntakenBonuses());
    records[std::string(PurchaseLedger::Key)] = _ledger.ToJson();
    return records;
}

} // namespace Hearthly::Merge::Save
