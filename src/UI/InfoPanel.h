#pragma once

#include "Core/GameMessageSender.h"
#include "Core/ItemId.h"
#include "GameModel/ResourceCollector.h"
#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "Platform/Task.h"
#include "UI/ControlledPanel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Hearthly::Platform
{
class ILocalisation;
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IConfig;
class IItemsInfoConfig;
class IMergeChainConfig;
class IPricesConfig;
class IValuesConfig;
struct Workshop;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{
class Grid;
class ICellItem;
class ICellsUnlockingSystem;
class IGameMessages;
class IPlayerInfo;
class ISellingItemsSystem;
class ISpritesConfig;
class IWorkshop;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class IPanelTutorialGate;
class Label;
class MergeChainPanel;
class Panel;

// The item panel: slides up when a board item is selected, with the item's picture, name and
// description and one action button whose meaning depends on the item (buy a locked cell, clear
// an obstacle step, run, speed up or dismantle a workshop, collect a resource, open a chest,
// remove a flying star, sell). The info button shows the item's merge chain.
class InfoPanel final : public ControlledPanel
{
  public:
    struct Services
    {
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        const Platform::ILocalisation& Texts;
        IPlayerInfo& PlayerInfo;
        IGameMessages& GameMessages;
        Grid& Board;
        ICellsUnlockingSystem& CellsUnlocking;
        ISellingItemsSystem& SellingItems;
        const Config::IConfig& Config;
        const Config::IItemsInfoConfig& ItemsInfo;
        const Config::IValuesConfig& Values;
        const Config::IPricesConfig& Prices;
        Config::IMergeChainConfig& MergeChains;
        const ISpritesConfig& Sprites;
        const IPanelTutorialGate* Tutorial = nullptr;
    };

    // What the panel shows, by the first matching kind of the selected item.
    enum class ItemKind
    {
        None,
        Plain,
        LockedCell,
        Obstacle,
        Workshop,
        Collectable,
        FlyingStar,
        Chest,
        Sellable,
    };

    static constexpr const char* PanelName = "panel.info";
    static constexpr const char* ActionName = "panel.action";
    static constexpr const char* InfoButtonName = "panel.info.button";
    static constexpr float PanelHeight = 262;
    // A bought cell shows its hidden item after this wait.
    static constexpr int64_t UnlockedItemDelayMs = 1000;

    InfoPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
              Services services);
    ~InfoPanel() override;

    // Runs the action of the shown item (bound to the action button).
    void ButtonSellClicked();
    // The merge chain, or the recipes window for a dish.
    void ButtonInfoClicked();
    void ShowMergeChain(ItemId itemId, int32_t level);
    // Shows the panel with the merge chain hidden.
    void Show() override;
    // Also forgets the item and stops watching its workshop.
    void Hide() override;
    // A plain view of a kind, without a board item and without an action.
    void Init(ItemId itemId, int32_t level);
    // Every frame while an item is shown: obstacle price, workshop count, timer, speed-up price.
    void Refresh();

    // --- what is on screen ---
    ItemKind Kind() const { return _kind; }
    const std::shared_ptr<ICellItem>& Item() const { return _item; }
    const std::string& PictureSprite() const;
    const std::string& CaptionText() const;
    const std::string& DescriptionText() const;
    const std::string& ActionLabel() const;
    const std::string& PriceText() const;
    // The price icon's sprite; empty when no icon is shown.
    std::string PriceIcon() const;
    const std::string& TimerText() const;
    bool IsActionShown() const;
    bool IsInfoButtonShown() const;
    bool IsProductShown() const;
    const std::string& ProductSprite() const;
    const std::string& ProductCountText() const;
    MergeChainPanel& MergeChain() { return *_chain; }

    // 25 coins, 50 at level 2, 100 from level 3.
    static int32_t FlyingStarPrice(int32_t level);

  protected:
    void ItemSelected(const std::shared_ptr<ISelectable>& selectable) override;

  private:
    void ShowItem();
    void RefreshValues();
    void ShowWorkshopState(IWorkshop& workshop, int32_t& infoLevel);
    void WatchWorkshop(const std::shared_ptr<IWorkshop>& workshop);
    void StopWatchingWorkshop();
    void SetPrice(std::string_view icon, const std::string& text);
    void SetLabel(const std::string& text);
    void LayoutAction();
    void SetText(Label& label, const std::string& text);
    const std::string& Translate(std::string_view key) const;
    const Config::Workshop* WorkshopConfig(ItemId workshopKind) const;
    bool IsOnBoard(const ICellItem& item) const;
    void SendMessage(std::string_view captionKey, std::string_view textKey, std::string_view buttonKey,
                     GameMessageSender sender);

    // The actions.
    void UnlockLockedCell();
    Platform::Task<void> UnlockAsync(std::shared_ptr<ICellItem> marker, int32_t price);
    void MineObstacle();
    void SpeedUpWorkshop();
    void TapWorkshop();
    void CollectResource();
    void OpenChest();
    void RemoveFlyingStar(int32_t price);
    void Sell(int32_t price);

    Services _s;
    ResourceCollector _collector;

    Panel* _pictureBack;
    Image* _picture;
    Label* _caption;
    Label* _description;
    Button* _infoButton;
    Panel* _timerChip;
    Label* _timer;
    Panel* _product;
    Image* _productPicture;
    Label* _productCount;
    Button* _action;
    Label* _actionLabel;
    Image* _priceIcon;
    Label* _price;
    MergeChainPanel* _chain;

    ItemKind _kind = ItemKind::None;
    std::shared_ptr<ICellItem> _item;
    std::function<void()> _delegate;
    std::shared_ptr<IWorkshop> _watchedWorkshop;
    Platform::ScopedConnection _workshopChanged;
    Platform::ScopedConnection _workshopDeconstructed;
    bool _isUnlocking = false;
    // Last: its loops go before the members they use.
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge::Ui
