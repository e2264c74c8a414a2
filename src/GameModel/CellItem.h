#pragma once

#include "GameModel/ICellItem.h"
#include "GameModel/ISelectable.h"

#include <cstdint>
#include <memory>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge::Config
{
class IConfig;
class IChestsConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{

class Grid;
class GameModelFactories;
class ICharacter;
class ICellLocker;

// A board item. Create it only through CellItemFactory (it must live in a std::shared_ptr).
class CellItem : public ICellItem, public ISelectable
{
public:
    CellItem(GameModelFactories& factories, Grid& grid, const Config::IChestsConfig& chestsConfig,
             const Config::IConfig& gameConfig, Platform::ILog& log);
    ~CellItem() override;
    CellItem(const CellItem&) = delete;
    CellItem& operator=(const CellItem&) = delete;

    ItemId Id() const override { return _id; }
    const AttributeList& Attributes() const override { return _attributes; }

    Merge::Cell* Cell() const override { return _cell; }
    void SetCell(Merge::Cell* cell) override { _cell = cell; }

    void Tap() override;
    void Init(ItemId id) override;
    // Copies the kind and the presence of the other's attributes (not their state).
    void Init(const ICellItem& other);

    bool IsVisible() const override { return _isVisible; }
    void SetIsVisible(bool isVisible) override { _isVisible = isVisible; }

    std::shared_ptr<Workshop> ConvertToWorkshop() override;
    int32_t CorrectLevel(int32_t level) override;
    void ConvertToMergable() override;
    void ConvertToMagicFlower() override;
    std::shared_ptr<Chest> ConvertToChest() override;
    void MakeStorehouseItem() override;
    bool IsEqualTo(const ICellItem& other) const override;
    std::shared_ptr<IDraggable> MakeDraggable() override;
    std::shared_ptr<IPot> MakePot() override;
    std::shared_ptr<IMergable> MakeMergable() override;
    std::shared_ptr<IMergableProduct> MakeMergableProduct() override;
    std::shared_ptr<IDestroyable> MakeDestroyable() override;
    std::shared_ptr<IWorkshop> MakeProducible() override;
    std::shared_ptr<ICollectableResource> MakeCollectableResource() override;
    std::shared_ptr<ICharacter> MakeCharacter();
    std::shared_ptr<ICellLocker> MakeCellLocker();

    // The standard attributes of a kind (the recipe used after Init(id)).
    void MakeAttributes(ItemId itemId, int32_t level);

    void RemoveAttributes(const std::function<bool(const ICellItemAttribute&)>& predicate) override;

    void InvokeCreationCompleted();

    ItemEvent& PositionChanged() override { return _positionChanged; }
    ItemEvent& StateChanged() override { return _stateChanged; }
    ItemEvent& CreationCompleted() override { return _creationCompleted; }

    // The workshop kind a kind turns into when converted.
    static ItemId WorkshopKindFor(ItemId id);

private:
    friend class CellItemFactory;

    void Append(std::shared_ptr<ICellItemAttribute> attribute);
    // Removes every T, then appends a new one from the factory and raises StateChanged.
    template <typename T, typename Factory>
    std::shared_ptr<T> Remake(Factory& factory);
    void RaiseStateChanged();
    std::shared_ptr<ICellItem> Self();

    ItemEvent _positionChanged;
    ItemEvent _stateChanged;
    ItemEvent _creationCompleted;
    GameModelFactories& _factories;
    Grid& _grid;
    const Config::IChestsConfig& _chestsConfig;
    const Config::IConfig& _gameConfig;
    Platform::ILog& _log;
    ItemId _id = ItemId::Log;
    bool _isVisible = false;
    AttributeList _attributes;
    Merge::Cell* _cell = nullptr;
};

} // namespace Hearthly::Merge
