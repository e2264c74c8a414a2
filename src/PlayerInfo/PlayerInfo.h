#pragma once

#include "PlayerInfo/IPlayerInfo.h"
#include "Platform/Async.h"

#include <memory>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge
{

class PlayerStats;

// Works on the shared PlayerStats record: relays its Changed, regenerates energy while the game
// runs (one 120th of a unit per second below 100) and offers due level-ups one at a time.
// Without a record the service stays inert.
class PlayerInfo final : public IPlayerInfo
{
public:
    static constexpr float EnergyPerSecond = 0.008333334f;
    static constexpr float RegenerationLimit = 100.0f;
    static constexpr int64_t RegenerationTickMs = 1000;
    static constexpr int64_t AcceptPollMs = 500;
    // Base thresholds of levels 0 and 1.
    static constexpr int32_t Level1Xp = 5;
    static constexpr int32_t Level2Xp = 10;

    PlayerInfo(PlayerStats* playerStats, Platform::Scheduler& scheduler, Platform::ILog& log);
    PlayerInfo(const PlayerInfo&) = delete;
    PlayerInfo& operator=(const PlayerInfo&) = delete;
    ~PlayerInfo() override;

    float Energy() const override;
    int32_t XP() const override;
    int32_t NextLevelThreshold() const override;
    int32_t PrevLevelThreshold() const override { return _prevLevelThreshold; }
    int32_t PlayerLevel() const override;
    int32_t Coins() const override;
    int32_t Gems() const override;
    int32_t TmpXp() const override;

    void Init(const IPlayerInfo& playerInfo) override;

    void AddCoins(int32_t coinsCnt) override;
    void AddGems(int32_t gemsCnt) override;
    void AddEnergy(float energy) override;
    bool TakeCoins(int32_t count) override;
    bool TakeGems(int32_t count) override;

    void AcceptLevelup() override;
    void AddXP(int32_t deltaXP) override;

    Platform::Event<>& Changed() override { return _changed; }
    Platform::Event<>& LevelChanging() override { return _levelChanging; }
    Platform::Event<>& LevelupAccepted() override { return _levelupAccepted; }

    // Stops regeneration and any pending wait, and stops relaying the record's events.
    void Dispose();

    // Experience needed within level L: 5, 10, then the sum of the two before (saturates at int max).
    static int32_t LevelThreshold(int32_t level);
    // How many thresholds from level 0 upwards fit into tmpXp.
    static int32_t DueLevel(int32_t tmpXp);

private:
    Platform::Task<void> RegenerateEnergy(Platform::CancellationToken token);
    Platform::Task<void> OfferLevelups(std::shared_ptr<Platform::CancellationSource> source);
    Platform::Task<bool> WaitForAccept(Platform::CancellationToken token);

    PlayerStats* _playerStats;
    Platform::Scheduler& _scheduler;
    Platform::ILog& _log;
    Platform::CancellationSource _cts;
    std::shared_ptr<Platform::CancellationSource> _waitForAcceptCancellationTokenSource;
    int32_t _prevLevelThreshold = 0;
    bool _disposed = false;

    Platform::Event<> _changed;
    Platform::Event<> _levelChanging;
    Platform::Event<> _levelupAccepted;
    Platform::ScopedConnection _relay;
    // Last, so its loops are destroyed before the members they use.
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge
