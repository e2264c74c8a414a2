#pragma once

#include "Core/BankItemType.h"
#include "Core/ItemId.h"
#include "GameController/IUiWindows.h"
#include "Platform/Event.h"
#include "Platform/InputEvents.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{
class ICamera;
class IKeyValueStore;
class ILocalisation;
class ILog;
class IRenderer;
class Scheduler;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IConfig;
class IRecipiesConfig;
class IGameMessagesConfig;
class IItemsInfoConfig;
class ILevellupRewardsConfig;
class IMergeChainConfig;
class IPricesConfig;
class IValuesConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{
class DragImage;
class Grid;
class IBuildingsService;
class IContentUnlocker;
class ICookingSystem;
class IFeedingSystem;
class ICellsUnlockingSystem;
class IGameMessages;
class IPlayerInfo;
class IScenesLoader;
class ISelectionManager;
class ISellingItemsSystem;
class ISoundManager;
class ISpritesConfig;
class IStorehouse;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class ButtonStorage;
class CharacterPanel;
class CheatPanel;
class CookPanel;
class HouseInfoPanel;
class RecipiesWindow;
class StorageWindow;
class StorageTutorialPanel;
class StorageWindowTutorial;
class ControlledPanel;
class DragImageLayer;
class EnergyUiElement;
class Fader;
class FPSDisplay;
class GameMessagesPanel;
class GemsUiElement;
class IBankWindow;
class IHidableWindow;
class InfoPanel;
class IPanelTutorialGate;
class IStatUiElement;
class LevelUpCelebration;
class LevelUpPopup;
class Menu;
class QuitDialog;
class StoreHouseUI;
class UiCanvas;
class UiCoins;
class Widget;
class XpUiElement;

// The interface of the game scene: the heads-up display (counters, storage button, button bar,
// settings menu), the sliding panels (item info, game messages), the level-up popup, the cheat
// panel, the fader, the drag image and the frame-time overlay. It is the one object that knows
// every window and panel and opens, closes, blocks and hides them.
//
// For the composition root:
//   UiController ui(services);  ui.Start();
//   every frame: ui.Update(dtMs); ... ui.Draw(renderer)  (over the board)
//   input: ui.HandlePointer / HandleScroll / HandleKey first; what they do not consume goes to the board
//   scripts: ui.PressByName("hud.storage"), ui.DescribeForDump()
//   board: ui.AttachBoard(&dragImage, &camera); ButtonStorageItemEntered/Exited to the board controller
class UiController final : public IUiWindows
{
  public:
    struct Services
    {
        Platform::Tweener& Tweens;
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        const Platform::ILocalisation& Texts;
        Platform::IKeyValueStore& Store;
        IPlayerInfo& PlayerInfo;
        IStorehouse& Storehouse;
        IGameMessages& GameMessages;
        ISelectionManager& Selection;
        Grid& Board;
        ICellsUnlockingSystem& CellsUnlocking;
        ISellingItemsSystem& SellingItems;
        const Config::IConfig& Config;
        const Config::IItemsInfoConfig& ItemsInfo;
        const Config::IValuesConfig& Values;
        const Config::IPricesConfig& Prices;
        Config::IMergeChainConfig& MergeChains;
        const Config::ILevellupRewardsConfig& LevelupRewards;
        const Config::IGameMessagesConfig& MessagesConfig;
        const ISpritesConfig& Sprites;
        // May be null: the menu's switches then do nothing.
        ISoundManager* Sound = nullptr;
        // May be null: the item panel then always opens.
        const IPanelTutorialGate* Tutorial = nullptr;
        // A tutorial reveals the pot and storage buttons; without one they show at once.
        bool HasTutorial = false;
        // The farm economy's panels and windows come with their services (any may be null).
        IBuildingsService* Buildings = nullptr;
        ICookingSystem* Cooking = nullptr;
        IFeedingSystem* Feeding = nullptr;
        const Config::IRecipiesConfig* Recipies = nullptr;
        IContentUnlocker* ContentUnlocker = nullptr;
    };

    // Keys whose presence reveals the pot and storage buttons at start.
    static constexpr std::string_view CookingTutorialCompletedKey = "CookTutorialCompleted_1.07";
    static constexpr std::string_view StorageTutorialCompletedKey = "StorageTutorialCompleted_1.07";

    explicit UiController(Services services);
    ~UiController() override;
    UiController(const UiController&) = delete;
    UiController& operator=(const UiController&) = delete;

    // Subscribes every element and shows the first values.
    void Start();

    // --- frame ---
    // The every-frame refreshes (energy, storage counter, item panel, frame time). The tweens are
    // the caller's to update.
    void Update(float dtMs);
    // Lays the interface out for the renderer's output and draws it.
    void Draw(Platform::IRenderer& renderer);
    // True when the interface took the event, so the board must not see it.
    bool HandlePointer(const Platform::PointerEvent& event);
    bool HandleScroll(const Platform::ScrollEvent& event);
    bool HandleKey(const Platform::KeyEvent& event);
    // Esc or the phone's back: closes the top window; with none open, opens the settings menu.
    void BackPressed();
    // Presses a control by its stable name as a tap would; false (with the reason) when it cannot.
    bool PressByName(std::string_view name, std::string* whyNot = nullptr);
    // What the player sees: "window", "panel", "message", "hud", "info".
    nlohmann::ordered_json DescribeForDump() const;

    // --- the board of the running game scene ---
    // The drag image is drawn over the interface at one cell's size; both may be null.
    void AttachBoard(const DragImage* dragImage, const Platform::ICamera* camera);
    // The fader follows the scene changes.
    void AttachScenesLoader(IScenesLoader& scenesLoader);

    // --- windows ---
    // Windows that arrive with later features (bank, storage, tasks, recipes, the right panel).
    void RegisterWindow(IHidableWindow& window);
    void SetBankWindow(IBankWindow* bankWindow);
    void SetStorageWindow(IHidableWindow* storageWindow);
    void SetTasksWindow(IHidableWindow* tasksWindow);
    void SetRecipesWindow(IHidableWindow* recipesWindow);
    void SetRightTasksPanel(IHidableWindow* rightTasksPanel);

    // No HUD control and no board gesture works while blocked (the level-up popup still does).
    void BlockUi(bool isBlocked);
    bool IsUiBlocked() const { return _isBlocked; }
    // The widget stands over the blocker, so a blocked interface still lets it be pressed.
    bool IsAboveBlocker(const Widget& widget) const;
    // A lighter block for the tutorial: the HUD's controls do not react, except those inside a
    // control named in allowedControls and the settings menu while it is open (Esc opens it);
    // the board and the windows over the HUD work as before. Independent of BlockUi.
    void BlockHud(bool isBlocked, std::vector<std::string> allowedControls = {});
    bool IsHudBlocked() const { return _isHudBlocked; }
    // True when the HUD block keeps this control from reacting.
    bool IsBlockedByHud(const Widget& widget) const;
    void ShowHud();
    void HideHud();
    bool IsHudShown() const;
    void HideRightPanel();
    // The storage (through its introduction the first time); nothing while its button is hidden.
    void ShowStorage();
    bool IsStorageShown() const override;
    const Platform::ILocalisation& Texts() const { return _s.Texts; }
    // The HUD's backing strip along the top of the screen.
    static constexpr const char* TopBarName = "hud.topbar";
    void ShowTasksWindow();
    void ShowRecipesWindow() override;
    void ShowBank(BankItemType bankItemType);
    // What they put away to make room is gone at once: a sliding panel does not slide out beside
    // what comes up.
    void HideAllWindows();
    void HideAllWindowsExcept(const IHidableWindow* window);
    void HideAllPanels();
    void HideAllPanelsExcept(const ControlledPanel* panel);
    // The first registered window that is open, or nullptr.
    IHidableWindow* OpenedWindow() const;
    // The panel that is up, or nullptr.
    ControlledPanel* PanelUp() const;

    void OnButtonStorageItemEntered();
    void OnButtonStorageItemExitedd();
    Platform::Event<> ButtonStorageItemEntered;
    Platform::Event<> ButtonStorageItemExited;
    // The home button of the settings menu: the application should quit.
    Platform::Event<> QuitRequested;

    // The panel of a tapped character (nothing without the feeding system).
    void ShowCharacterPanel(ItemId characterId);

    // --- elements ---
    ButtonStorage& StorageButton();
    Widget& PotButton();
    UiCoins& Coins() { return *_coins; }
    GemsUiElement& Gems() { return *_gems; }
    EnergyUiElement& Energy() { return *_energy; }
    XpUiElement& Xp() { return *_xp; }
    bool IsStorageWindowOpen() const;
    InfoPanel& ItemInfo() { return *_infoPanel; }
    GameMessagesPanel& Messages() { return *_messagesPanel; }
    LevelUpPopup& LevelUp() { return *_levelUpPopup; }
    LevelUpCelebration& Celebration() { return *_levelUpCelebration; }
    Ui::Menu& SettingsMenu() { return *_menu; }
    QuitDialog& QuitConfirmation() { return *_quitDialog; }
    CheatPanel& Cheats() { return *_cheatPanel; }
    FPSDisplay& FrameTime() { return *_fps; }
    Ui::Fader& SceneFader() { return *_fader; }
    StoreHouseUI& ButtonBar() { return *_buttonBar; }
    Widget& Hud() { return *_hud; }
    UiCanvas& Canvas() { return *_canvas; }
    // The farm economy's, or nullptr without their services.
    HouseInfoPanel* HouseInfo() { return _houseInfo; }
    Ui::CharacterPanel* Character() { return _characterPanel; }
    Ui::CookPanel* Cook() { return _cookPanel; }
    Ui::RecipiesWindow* Recipes() { return _recipesWindow; }
    Ui::StorageWindow* Storage() { return _storage; }
    // The tutorial's panel about moving items to the storage and back.
    StorageTutorialPanel* StorageTutorial() { return _storageTutorial; }

  private:
    void Build();
    // The farm economy's panels and windows (UiControllerEconomy.cpp).
    void BuildEconomyWindows();
    void BuildEconomyPanels();
    void StartEconomy();
    void UpdateEconomy();
    void DescribeEconomy(nlohmann::ordered_json& ui) const;
    void PlayTapOnButtons(Widget& root);
    static void PutAwayAtOnce(IHidableWindow* window);
    // The last drawn open window under root (the task strip aside), or nullptr.
    Widget* TopmostOpenWindow(Widget& root) const;
    void Layout();
    void FlushDeferredReleases();
    void RefreshBankLinks();

    Services _s;
    std::unique_ptr<UiCanvas> _canvas;
    Widget* _hud = nullptr;
    Widget* _blocker = nullptr;
    Widget* _overBlocker = nullptr;
    std::unique_ptr<UiCoins> _coins;
    std::unique_ptr<GemsUiElement> _gems;
    std::unique_ptr<EnergyUiElement> _energy;
    std::unique_ptr<XpUiElement> _xp;
    std::unique_ptr<StoreHouseUI> _buttonBar;
    Ui::Menu* _menu = nullptr;
    QuitDialog* _quitDialog = nullptr;
    InfoPanel* _infoPanel = nullptr;
    GameMessagesPanel* _messagesPanel = nullptr;
    LevelUpPopup* _levelUpPopup = nullptr;
    LevelUpCelebration* _levelUpCelebration = nullptr;
    CheatPanel* _cheatPanel = nullptr;
    FPSDisplay* _fps = nullptr;
    Ui::Fader* _fader = nullptr;
    DragImageLayer* _dragLayer = nullptr;
    HouseInfoPanel* _houseInfo = nullptr;
    Ui::CharacterPanel* _characterPanel = nullptr;
    Ui::CookPanel* _cookPanel = nullptr;
    Ui::RecipiesWindow* _recipesWindow = nullptr;
    Ui::StorageWindow* _storage = nullptr;
    StorageWindowTutorial* _storageIntro = nullptr;
    StorageTutorialPanel* _storageTutorial = nullptr;
    int _outputWidth = 540;
    int _outputHeight = 960;

    std::vector<IHidableWindow*> _hidableWindows;
    IBankWindow* _bankWindow = nullptr;
    IHidableWindow* _storageWindow = nullptr;
    IHidableWindow* _tasksWindow = nullptr;
    IHidableWindow* _recipiesWindow = nullptr;
    IHidableWindow* _rightTasksPanel = nullptr;

    static constexpr size_t MaxDeferredReleases = 16;
    std::vector<Platform::PointerEvent> _deferredReleases;
    bool _isBlocked = false;
    bool _isHudBlocked = false;
    std::vector<std::string> _allowedWhileHudBlocked;
    bool _started = false;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
