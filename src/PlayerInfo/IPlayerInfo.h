#pragma once

#include "Platform/Event.h"

#include <cstdint>

namespace Hearthly::Merge
{

// The player service: currencies, energy, experience and the level-up handshake.
class IPlayerInfo
{
public:
    virtual ~IPlayerInfo() = default;

    virtual float Energy() const = 0;
    virtual int32_t XP() const = 0;
    virtual int32_t NextLevelThreshold() const = 0;
    // The threshold of the level accepted last in this run; 0 before the first acceptance.
    virtual int32_t PrevLevelThreshold() const = 0;
    virtual int32_t PlayerLevel() const = 0;
    virtual int32_t Coins() const = 0;
    virtual int32_t Gems() const = 0;
    // Experience earned since the last accepted level-up.
    virtual int32_t TmpXp() const = 0;

    // Copies XP, coins, gems and level from another instance.
    virtual void Init(const IPlayerInfo& playerInfo) = 0;

    virtual void AddCoins(int32_t coinsCnt) = 0;
    virtual void AddGems(int32_t gemsCnt) = 0;
    virtual void AddEnergy(float energy) = 0;
    // False, and nothing changes, when there is less than count.
    virtual bool TakeCoins(int32_t count) = 0;
    virtual bool TakeGems(int32_t count) = 0;

    // Raises the level by one; callers offer it only while a level-up is due.
    virtual void AcceptLevelup() = 0;
    // Returns at once; a due level-up waits for AcceptLevelup in the background.
    virtual void AddXP(int32_t deltaXP) = 0;

    virtual Platform::Event<>& Changed() = 0;
    virtual Platform::Event<>& LevelChanging() = 0;
    virtual Platform::Event<>& LevelupAccepted() = 0;
};

} // namespace Hearthly::Merge
