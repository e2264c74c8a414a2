#pragma once

#include "Core/ItemId.h"
#include "GameModel/ICellItemAttribute.h"
#include "Platform/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Hearthly::Merge
{

class Cell;
class Workshop;
class Chest;
class IDraggable;
class IPot;
class IMergable;
class IMergableProduct;
class IDestroyable;
class IWorkshop;
class ICollectableResource;

// A thing on the board: a kind plus an ordered bag of attributes. Items always live in a
// std::shared_ptr (identity matters), so handlers may keep the item they are given.
class ICellItem : public std::enable_shared_from_this<ICellItem>
{
public:
    using AttributeList = std::vector<std::shared_ptr<ICellItemAttribute>>;
    using ItemEvent = Platform::Event<std::shared_ptr<ICellItem>>;

    virtual ~ICellItem() = default;

    virtual ItemId Id() const = 0;

    // The attributes in the order they were added.
    virtual const AttributeList& Attributes() const = 0;

    template <typename T>
    bool HasAttribute() const
    {
        for (const auto& attribute : Attributes())
        {
            if (dynamic_cast<const T*>(attribute.get()) != nullptr)
            {
                return true;
            }
        }
        return false;
    }

    // The first attribute (in list order) that is a T, or nullptr.
    template <typename T>
    std::shared_ptr<T> GetAttribute() const
    {
        for (const auto& attribute : Attributes())
        {
            if (auto typed = std::dynamic_pointer_cast<T>(attribute))
            {
                return typed;
            }
        }
        return nullptr;
    }

    // Removes every attribute that is a T, then tells the grid the board changed.
    template <typename T>
    void RemoveAttribute()
    {
        RemoveAttributes([](const ICellItemAttribute& attribute) { return dynamic_cast<const T*>(&attribute) != nullptr; });
    }

    // The cell the item stands on, or nullptr. Set by the cell.
    virtual Merge::Cell* Cell() const = 0;
    virtual void SetCell(Merge::Cell* cell) = 0;

    virtual void Tap() = 0;
    virtual void Init(ItemId id) = 0;

    virtual bool IsVisible() const = 0;
    virtual void SetIsVisible(bool isVisible) = 0;

    virtual std::shared_ptr<Workshop> ConvertToWorkshop() = 0;
    // The level to use for this kind: the given one, capped at the kind's level count.
    virtual int32_t CorrectLevel(int32_t level) = 0;
    virtual void ConvertToMergable() = 0;
    virtual void ConvertToMagicFlower() = 0;
    virtual std::shared_ptr<Chest> ConvertToChest() = 0;
    virtual void MakeStorehouseItem() = 0;
    virtual bool IsEqualTo(const ICellItem& other) const = 0;
    virtual std::shared_ptr<IDraggable> MakeDraggable() = 0;
    virtual std::shared_ptr<IPot> MakePot() = 0;
    virtual std::shared_ptr<IMergable> MakeMergable() = 0;
    virtual std::shared_ptr<IMergableProduct> MakeMergableProduct() = 0;
    virtual std::shared_ptr<IDestroyable> MakeDestroyable() = 0;
    virtual std::shared_ptr<IWorkshop> MakeProducible() = 0;
    virtual std::shared_ptr<ICollectableResource> MakeCollectableResource() = 0;

    // Removes every attribute the predicate accepts, then tells the grid the board changed.
    virtual void RemoveAttributes(const std::function<bool(const ICellItemAttribute&)>& predicate) = 0;

    // Raised when the item has been set on a cell.
    virtual ItemEvent& PositionChanged() = 0;
    // Raised after the item's attributes or state changed.
    virtual ItemEvent& StateChanged() = 0;
    // Raised once by the creator when the item is fully built.
    virtual ItemEvent& CreationCompleted() = 0;
};

} // namespace Hearthly::Merge
