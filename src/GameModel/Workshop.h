#pragma once

#include "Core/ItemId.h"
#include "GameModel/CellItemAttribute.h"
#include "GameModel/IWorkshop.h"
#include "Platform/AsyncScope.h"
#include "Platform/LocalDateTime.h"
#include "Platform/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Hearthly::Merge::Config
{
struct Workshop;
}

namespace Hearthly::Merge
{

class GameModelFactories;

// A producing item. Ready -> (tap) -> Producing -> (count-down) -> Ready ... -> Broken after the
// last step -> (tap) broken up into its drop table and taken off the board.
class Workshop : public IWorkshop, public CellItemAttribute
{
public:
    // The movement animation subscribes to every new workshop through WorkshopCreated.
    class Factory
    {
    public:
        explicit Factory(GameModelFactories& services) : _services(services) {}
        std::shared_ptr<Workshop> Create();
        Platform::Event<std::shared_ptr<Workshop>> WorkshopCreated;

    private:
        GameModelFactories& _services;
    };

    explicit Workshop(GameModelFactories& services);
    ~Workshop() override;
    Workshop(const Workshop&) = delete;
    Workshop& operator=(const Workshop&) = delete;

    Platform::Event<IProducible&, std::shared_ptr<ICellItem>>& ResourcesProduced() override { return _resourcesProduced; }
    Platform::Event<>& StateChanged() override { return _stateChanged; }
    Platform::Event<IWorkshop&>& Deconstructed() override { return _deconstructed; }

    WorkshopStates State() const override { return _state; }
    float RequiredEnergy() override;
    int32_t ItemsCountToBeProduced() override;
    void StartProducing() override;
    void ContinueProducing() override;

    int32_t RemainUpgradeTime() const override { return _remainUpgradeTime; }
    int32_t SpeedupPrice() const override;
    void Speedup() override;

    void ProcessTap() override;

    // A running count-down stops at its next check.
    void Dispose() { _isDisposed = true; }
    bool IsDisposed() const { return _isDisposed; }
    bool IsProducing() const { return _isProducing; }

    // Saved state, read and restored by persistence.
    void SetState(WorkshopStates state) { _state = state; }
    const Platform::LocalDateTime& SaveTime() const { return _saveTime; }
    void SetSaveTime(const Platform::LocalDateTime& saveTime) { _saveTime = saveTime; }
    void SetRemainUpgradeTime(int32_t seconds) { _remainUpgradeTime = seconds; }
    int32_t ProductionsCounter() const { return _productionsCounter; }
    void SetProductionsCounter(int32_t counter) { _productionsCounter = counter; }

    // The configuration of the item's kind, looked up on first use and kept; nullptr when none.
    const Config::Workshop* WorkshopModel();

private:
    Platform::Task<void> Produce();
    void DropResources();
    void SendNoFreeCellsMessage();
    int32_t StepsCount();
    std::shared_ptr<ICellItem> CreateProduct(ItemId id);

    Platform::Event<IProducible&, std::shared_ptr<ICellItem>> _resourcesProduced;
    Platform::Event<> _stateChanged;
    Platform::Event<IWorkshop&> _deconstructed;
    WorkshopStates _state = WorkshopStates::Ready;
    Platform::LocalDateTime _saveTime;
    int32_t _remainUpgradeTime = 0;
    GameModelFactories& _services;
    int32_t _productionsCounter = 0;
    const Config::Workshop* _workshop = nullptr;
    bool _workshopLookedUp = false;
    std::string _caption;
    std::string _text;
    std::string _buttonText;
    bool _isDisposed = false;
    bool _isProducing = false;
    Platform::AsyncScope _countDown;
};

} // namespace Hearthly::Merge
