/*
 * Applies changes of currency, energy and experience to the player record and passes the record's
 * events on to its own listeners. AddXP starts OfferLevelups when a level-up is due; that
 * coroutine raises LevelChanging and waits in WaitForAccept until AcceptLevelup raises its event
 * or the wait is cancelled. A second coroutine adds energy once per tick. Dispose cancels both,
 * and with a null record the methods return zeros or do nothing.
 */
#include "PlayerInfo/PlayerInfo.h"

#include "PlayerStats/PlayerStats.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"

#include <algorithm>
#include <limits>

namespace Hearthly::Merge
{

using Platform::CancellationSource;
using Platform::CancellationToken;
using Platform::Task;

namespace
{

// The saved record holds each counter in 0..int max; a sum past either end would be refused
// when read back, so it stops at the end instead.
int32_t SaturatedSum(int32_t value, int64_t delta)
{
    // Added in 64 bits so the sum cannot overflow before it is clamped: 2147483600 + 100 gives
    // 2147483647, and 5 - 8 gives 0.
    const int64_t sum = static_cast<int64_t>(value) + delta;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace

PlayerInfo::PlayerInfo(PlayerStats* playerStats, Platform::Scheduler& scheduler, Platform::ILog& log)
    : _playerStats(playerStats), _scheduler(scheduler), _log(log), _scope(&log)
{
    if (_playerStats == nullptr)
    {
        return;
    }
    // Done before the relay is connected, so this first threshold does not reach listeners of
    // _changed.
    _playerStats->SetNextLevelThreshold(LevelThreshold(_playerStats->PlayerLevel()));
    _scope.Spawn(RegenerateEnergy(_cts.Token()));
    _relay = _playerStats->Changed.Subscribe([this] { _changed.Raise(); });
}

PlayerInfo::~PlayerInfo()
{
    Dispose();
}

void PlayerInfo::Dispose()
{
    if (_disposed)
    {
        return;
    }
    // From here on AddXP still stores experience but starts no new offer.
    _disposed = true;
    // Loops end at their next check; destroying them here could tear down a frame that is running
    // (Dispose called from one of our own event handlers).
    _cts.Cancel();
    if (_waitForAcceptCancellationTokenSource)
    {
        _waitForAcceptCancellationTokenSource->Cancel();
    }
    _relay.Disconnect();
}

// Walks the pair (threshold, next) one step per level: (5, 10), (10, 15), (15, 25), (25, 40), so
// level 3 needs 25. The early return keeps the 64-bit sums small for any level.
int32_t PlayerInfo::LevelThreshold(int32_t level)
{
    int64_t threshold = Level1Xp;
    int64_t next = Level2Xp;
    for (int32_t l = 0; l < level; ++l)
    {
        const int64_t after = threshold + next;
        threshold = next;
        next = after;
        if (threshold >= std::numeric_limits<int32_t>::max())
        {
            return std::numeric_limits<int32_t>::max();
        }
    }
    return static_cast<int32_t>(threshold);
}

// Compares tmpXp with each threshold by itself, not with their running total. For 12, both 5 and
// 10 fit and 15 does not, so the result is 2, and a player at level 1 has a level-up due.
int32_t PlayerInfo::DueLevel(int32_t tmpXp)
{
    int32_t count = 0;
    int64_t threshold = Level1Xp;
    int64_t next = Level2Xp;
    while (threshold <= tmpXp)
    {
        ++count;
        const int64_t after = threshold + next;
        threshold = next;
        next = after;
    }
    return count;
}

float PlayerInfo::Energy() const
{
    return _playerStats ? _playerStats->Energy() : 0.0f;
}

int32_t PlayerInfo::XP() const
{
    return _playerStats ? _playerStats->XP() : 0;
}

int32_t PlayerInfo::NextLevelThreshold() const
{
    return _playerStats ? _playerStats->NextLevelThreshold() : 0;
}

int32_t PlayerInfo::PlayerLevel() const
{
    return _playerStats ? _playerStats->PlayerLevel() : 0;
}

int32_t PlayerInfo::Coins() const
{
    return _playerStats ? _playerStats->Coins() : 0;
}

int32_t PlayerInfo::Gems() const
{
    return _playerStats ? _playerStats->Gems() : 0;
}

int32_t PlayerInfo::TmpXp() const
{
    return _playerStats ? _playerStats->TmpXp : 0;
}

void PlayerInfo::Init(const IPlayerInfo& playerInfo)
{
    if (_playerStats == nullptr)
    {
        return;
    }
    // Each setter that gets a new value raises the record's event at once, so listeners may see a
    // partly copied record.
    _playerStats->SetXP(playerInfo.XP());
    _playerStats->SetCoins(playerInfo.Coins());
    _playerStats->SetGems(playerInfo.Gems());
    _playerStats->SetPlayerLevel(playerInfo.PlayerLevel());
}

void PlayerInfo::AddCoins(int32_t coinsCnt)
{
    if (_playerStats == nullptr)
    {
        return;
    }
    _playerStats->SetCoins(SaturatedSum(_playerStats->Coins(), coinsCnt));
    // Raised even when the clamped sum left the coins as they were; a real change has already been
    // relayed from the record as well.
    _changed.Raise();
}

void PlayerInfo::AddGems(int32_t gemsCnt)
{
    if (_playerStats == nullptr)
    {
        return;
    }
    _playerStats->SetGems(SaturatedSum(_playerStats->Gems(), gemsCnt));
    _changed.Raise();
}

void PlayerInfo::AddEnergy(float energy)
{
    if (_playerStats == nullptr)
    {
        return;
    }
    _playerStats->SetEnergy(_playerStats->Energy() + energy);
    // The record reports energy only when its rounded value changes, so this raise is what
    // announces a small addition.
    _changed.Raise();
}

bool PlayerInfo::TakeCoins(int32_t count)
{
    if (_playerStats == nullptr || _playerStats->Coins() < count)
    {
        return false;
    }
    _playerStats->SetCoins(_playerStats->Coins() - count);
    _changed.Raise();
    return true;
}

bool PlayerInfo::TakeGems(int32_t count)
{
    if (_playerStats == nullptr || _playerStats->Gems() < count)
    {
        return false;
    }
    _playerStats->SetGems(_playerStats->Gems() - count);
    _changed.Raise();
    return true;
}

void PlayerInfo::AcceptLevelup()
{
    if (_playerStats == nullptr)
    {
        return;
    }
    // Read before the level goes up, because this is the amount the finished level costs. At level
    // 1 with TmpXp 12, the threshold 10 is taken off, leaving level 2, TmpXp 2 and a new threshold
    // of 15.
    _prevLevelThreshold = _playerStats->NextLevelThreshold();
    _playerStats->SetPlayerLevel(_playerStats->PlayerLevel() + 1);
    _playerStats->TmpXp -= _prevLevelThreshold;
    _playerStats->SetNextLevelThreshold(LevelThreshold(_playerStats->PlayerLevel()));
    _levelupAccepted.Raise();
    _changed.Raise();
}

void PlayerInfo::AddXP(int32_t deltaXP)
{
    if (deltaXP == 0 || _playerStats == nullptr)
    {
        return;
    }
    _playerStats->TmpXp = SaturatedSum(_playerStats->TmpXp, deltaXP);
    _playerStats->SetXP(SaturatedSum(_playerStats->XP(), deltaXP));
    if (DueLevel(_playerStats->TmpXp) <= _playerStats->PlayerLevel() || _disposed)
    {
        return;
    }
    // More experience during an open offer replaces that offer: the old wait is cancelled, and the
    // new coroutine raises LevelChanging again.
    if (_waitForAcceptCancellationTokenSource)
    {
        _waitForAcceptCancellationTokenSource->Cancel();
    }
    _waitForAcceptCancellationTokenSource = std::make_shared<CancellationSource>();
    _scope.Spawn(OfferLevelups(_waitForAcceptCancellationTokenSource));
}

// Holds the source by shared_ptr because AddXP may replace the member while this coroutine is
// still waiting on the old one.
Task<void> PlayerInfo::OfferLevelups(std::shared_ptr<CancellationSource> source)
{
    for (;;)
    {
        _levelChanging.Raise();
        const bool accepted = co_await WaitForAccept(source->Token());
        _log.Info(Platform::Format("Accepted {0}", accepted ? "True" : "False"));
        if (!accepted)
        {
            co_return;
        }
        // One gain can pay for several levels. From level 0 with TmpXp 20, the first acceptance
        // leaves 15 at level 1, which is still due; the second leaves 5 at level 2, which is not,
        // and the loop ends.
        if (DueLevel(_playerStats->TmpXp) > _playerStats->PlayerLevel())
        {
            continue;
        }
        _changed.Raise();
        co_return;
    }
}

Task<bool> PlayerInfo::WaitForAccept(CancellationToken token)
{
    bool completed = false;
    Platform::ScopedConnection connection;
    connection = Platform::ScopedConnection(_levelupAccepted.Subscribe([&completed, &connection] {
        completed = true;
        connection.Disconnect();
    }));
    // A superseded wait stops listening at once, so an acceptance that arrives before its next
    // poll completes only the newest wait.
    auto registration = token.Register([&connection] { connection.Disconnect(); });
    for (;;)
    {
        // Tested before cancellation, so an acceptance that was already noted still counts if the
        // token is cancelled before this poll.
        if (completed)
        {
            co_return true;
        }
        if (token.IsCancellationRequested())
        {
            connection.Disconnect();
            co_return false;
        }
        // The event handler only sets a flag, so an acceptance or a cancellation is noticed at the
        // next poll, not at once.
        co_await _scheduler.Delay(AcceptPollMs);
    }
}

Task<void> PlayerInfo::RegenerateEnergy(CancellationToken token)
{
    while (!token.IsCancellationRequested())
    {
        co_await _scheduler.Delay(RegenerationTickMs, token);
        // The token may have been cancelled during the delay, and the record must not be changed
        // after that.
        if (token.IsCancellationRequested())
        {
            co_return;
        }
        // The limit is tested before adding, so the last step may end just above it: 99.995
        // becomes about 100.003. Energy already at or above the limit is left alone.
        if (_playerStats->Energy() < RegenerationLimit)
        {
            _playerStats->SetEnergy(_playerStats->Energy() + EnergyPerSecond);
        }
    }
}

} // namespace Hearthly::Merge
