#pragma once

#include "Platform/Event.h"
#include "UI/Widgets/Window.h"

#include <memory>
#include <vector>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class Grid;
class ICellItem;
class IContentUnlocker;
class IGameMessages;
class ISpritesConfig;
class IStorehouse;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class Button;
class InfoPanel;
class Label;
class StorageSlot;
class UiController;

// The storehouse's slots: each stored item in its slot (a tap puts it back on the board's first
// free cell), the empty slots, and the purchase slot last, which buys the next slot for gems.
class StorageWindow final : public Window
{
  public:
    static constexpr const char* WindowName = "window.storage";
    static constexpr const char* CloseName = "storage.close";
    static constexpr const char* BuyName = "storage.buy";
    // Slots are "storage.slot.0", "storage.slot.1", ... in the storehouse's order.
    static constexpr const char* SlotPrefix = "storage.slot.";
    static constexpr int32_t PreopenSlots = 5;
    static constexpr int32_t Columns = 4;

    struct Services
    {
        const Platform::ILocalisation& Texts;
        IStorehouse& Storehouse;
        IContentUnlocker& ContentUnlocker;
        Grid& Board;
        IGameMessages& GameMessages;
        const ISpritesConfig& Sprites;
    };

    StorageWindow(Platform::Tweener& tweener, UiController& uiController, Services services);
    ~StorageWindow() override;

    void Start();
    void Show() override;
    void Hide() override;
    // Set by the tutorial: the window stays open.
    bool PreventClose = false;

    // The first slot showing the item (searching up to the first empty slot), or -1.
    int32_t GetCellItemSlot(const std::shared_ptr<ICellItem>& item) const;
    void SlotClicked(size_t index);
    // A slot's info button: the stored item's merge chain in the item panel.
    void SlotInfoClicked(size_t index);
    void SetInfoPanel(InfoPanel* info) { _info = info; }
    void BuyClicked();
    int32_t SlotsCount() const { return static_cast<int32_t>(_slots.size()); }
    const std::shared_ptr<ICellItem>& SlotItem(size_t index) const;
    const std::string& PriceText() const;

  private:
    void UpdateSlotsCount();
    void ShowItems();
    void LayoutSlots();

    UiController& _uiController;
    Services _s;
    Widget* _grid;
    std::vector<StorageSlot*> _slots;
    Button* _buy;
    Label* _price;
    InfoPanel* _info = nullptr;
    Platform::Subscriptions _events;
};

// The first-time introduction in front of the storage window, until the player dismisses it.
class StorageWindowTutorial final : public Window
{
  public:
    static constexpr const char* WindowName = "window.storageintro";
    static constexpr const char* OkName = "storageintro.ok";

    StorageWindowTutorial(Platform::Tweener& tweener, StorageWindow& storageWindow, IStorehouse& storehouse,
                          const Platform::ILocalisation& texts);

    // Opens the storage window at once once the introduction was dismissed.
    void Show() override;
    void ButtonClicked();
    // Never counts as the open window: the storage window behind it does.
    bool IsOpen() const override { return false; }
    bool IsShowing() const { return Window::IsOpen(); }

  private:
    StorageWindow& _storageWindow;
    IStorehouse& _storehouse;
    Platform::Subscriptions _events;
};

} // namespace Hearthly::Merge::Ui
