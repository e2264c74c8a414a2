#pragma once

#include "ContentUnlocker/IContentUnlocker.h"
#include "ContentUnlocker/IHouseLevel.h"

#include <vector>

namespace Hearthly::Merge::Config
{
class IStorehouseConfig;
}

namespace Hearthly::Merge
{

class IGameMessages;
class IPlayerInfo;

class ContentUnlocker final : public IContentUnlocker
{
  public:
    // Of the houses given, every Storage house grants slots as it levels; the last one is the one
    // whose level is read.
    ContentUnlocker(IPlayerInfo& playerInfo, const Config::IStorehouseConfig& storehouseConfig,
                    IGameMessages& gameMessageSender, const std::vector<IHouseLevel*>& buildingConfigs);
    ContentUnlocker(const ContentUnlocker&) = delete;
    ContentUnlocker& operator=(const ContentUnlocker&) = delete;

    int32_t UnlockedStorageSlots() const override { return _unlockedSlotsCnt; }
    // Restore only; raises nothing.
    void SetUnlockedStorageSlots(int32_t count) { _unlockedSlotsCnt = count; }
    // While the saved game is restored, a storage level set is the level the saved slot count
    // already holds: it grants nothing.
    void SetRestoring(bool restoring);
    void UnlockNextStorageSlot() override;
    // Coefficient x (slots unlocked + 1).
    int32_t CurrentPrice() const override;
    Platform::Event<>& Changed() override { return _changed; }
    Platform::Event<int32_t>& SlotBought() override { return _slotBought; }

  private:
    void OnStorageLevelChanged();

    IPlayerInfo& _playerInfo;
    const Config::IStorehouseConfig& _storehouseConfig;
    IGameMessages& _gameMessageSender;
    IHouseLevel* _storageConfig = nullptr;
    // The storage level the slot count stands for; only a rise above it grants a slot.
    int32_t _storageLevel = 0;
    bool _restoring = false;
    Platform::Event<int32_t> _slotBought;
    int32_t _unlockedSlotsCnt = 0;
    Platform::Event<> _changed;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge
