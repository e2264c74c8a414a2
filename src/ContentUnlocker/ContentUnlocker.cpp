/*
 * Counts the unlocked storage slots, which grow in two ways: by a purchase with gems, or by a rise
 * of the storage house's level. Both raise Changed, but only a purchase raises SlotBought. The
 * last known storage level is kept so that a level event can be told apart as a rise or not.
 */
#include "ContentUnlocker/ContentUnlocker.h"

#include "Config/IStorehouseConfig.h"
#include "GameMessageSystem/IGameMessages.h"
#include "PlayerInfo/IPlayerInfo.h"

namespace Hearthly::Merge
{

ContentUnlocker::ContentUnlocker(IPlayerInfo& playerInfo, const Config::IStorehouseConfig& storehouseConfig,
                                 IGameMessages& gameMessageSender,
                                 const std::vector<IHouseLevel*>& buildingConfigs)
    : _playerInfo(playerInfo), _storehouseConfig(storehouseConfig), _gameMessageSender(gameMessageSender)
{
    for (IHouseLevel* building : buildingConfigs)
    {
        if (building == nullptr || building->GetHouseId() != HouseId::Storage)
        {
            continue;
        }
        _storageConfig = building;
        _storageLevel = building->CurrentLevel();
        _subscriptions += building->LevelChanged().Subscribe([this] { OnStorageLevelChanged(); });
    }
}

void ContentUnlocker::UnlockNextStorageSlot()
{
    // The price is read before the count grows: with a coefficient of 10 the first slot costs 10
    // and the second 20.
    if (!_playerInfo.TakeGems(CurrentPrice()))
    {
        // The no-gems keys with the sender Gems.
        _gameMessageSender.SendNoGemsGameMessage();
        return;
    }
    ++_unlockedSlotsCnt;
    _changed.Raise();
    _slotBought.Raise(_unlockedSlotsCnt);
}

int32_t ContentUnlocker::CurrentPrice() const
{
    return _storehouseConfig.Coefficient() * (_unlockedSlotsCnt + 1);
}

void ContentUnlocker::SetRestoring(bool restoring)
{
    _restoring = restoring;
    // The level is read again both on entering and on leaving the restore, so later rises are
    // measured from the restored level.
    if (_storageConfig != nullptr)
    {
        _storageLevel = _storageConfig->CurrentLevel();
    }
}

void ContentUnlocker::OnStorageLevelChanged()
{
    if (_storageConfig == nullptr)
    {
        return;
    }
    const int32_t level = _storageConfig->CurrentLevel();
    const bool rose = level > _storageLevel;
    // Stored whatever the test below decides, so a level set during the restore is not counted as
    // a rise afterwards.
    _storageLevel = level;
    if (!_restoring && rose && level > 0)
    {
        ++_unlockedSlotsCnt;
        _changed.Raise();
    }
}

} // namespace Hearthly::Merge
