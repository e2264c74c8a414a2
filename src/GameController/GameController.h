#pragma once

#include "Core/GameMessageSender.h"
#include "Core/ItemId.h"
#include "GameController/ObstacleProgress.h"
#include "GameController/TimerUi.h"
#include "GameController/WorkshopBubbleUi.h"
#include "Platform/AsyncScope.h"
#include "Platform/CellPosition.h"
#include "Platform/Event.h"
#include "Platform/Task.h"
#include "Platform/Vector.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Hearthly::Platform
{
class ICamera;
class ILocalisation;
class ILog;
class ITileMap;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IChestsConfig;
class IConfig;
class IValuesConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{

class AbstractItemView;
class Cell;
class CellItemFactory;
class CharacterView;
class DragImage;
class Grid;
class ICameraController;
class ICellItem;
class ICellsUnlockingSystem;
class IGameMessages;
class IItemView;
class IPlayerInfo;
class ISaveGate;
class ISelectionManager;
class ISpritesConfig;
class IStorehouse;
class ITasksGate;
class ITutorialGate;
class IUiWindows;
class IUserInput;
class ItemViewPool;
class PotsModel;

// The board controller of a game scene. It builds the board at start (from the level's tile maps
// or the saved game), turns presses, drags and releases into changes of the board (select,
// activate, move, swap, merge, store, buy a locked cell) and redraws the board's views from the
// grid whenever something may have changed.
//
// The level's tile maps are layers of one tile map: "level", "interactive", "locked", "clouds"
// (reused after the import for the reserved-cell markers) and "selection" (the selection frame).
class GameController
{
public:
    // Everything the controller works with; all must outlive it.
    struct Services
    {
        Grid& Board;
        CellItemFactory& CellItems;
        IUserInput& UserInput;
        ISelectionManager& Selection;
        Platform::ICamera& MainCamera;
        Platform::ITileMap& TileMap;
        IPlayerInfo& PlayerInfo;
        ICellsUnlockingSystem& CellsUnlocking;
        IStorehouse& Storehouse;
        IGameMessages& GameMessages;
        const Platform::ILocalisation& Localisation;
        const Config::IConfig& Config;
        const Config::IChestsConfig& ChestsConfig;
        const ISpritesConfig& SpritesConfig;
        ItemViewPool& ItemViews;
        ObstacleProgress::Pool& ObstacleProgressPool;
        TimerUi::Pool& TimerUiPool;
        WorkshopBubbleUi::Pool& WorkshopBubblePool;
        DragImage& Drag;
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        ITutorialGate& Tutorial;
        ITasksGate& Tasks;
        IUiWindows& Windows;
        ISaveGate& Save;
        // May be null: nothing then follows the storage button.
        ICameraController* CameraController = nullptr;
        // The scene's character views beside the board.
        std::vector<CharacterView*> Characters;
        // Entry k marks cells that open at player level k + 1.
        std::vector<std::string> CloudLevelTiles;
        // How opaque items outside the current tutorial step are drawn.
        float InactiveTutorialAlpha = 0.35f;
        // The cooking pots; a pot's timer counts down its first pot. Null: pots show no timer.
        PotsModel* Pots = nullptr;
        // What a collectable is worth; null: a second tap on one collects nothing.
        const Config::IValuesConfig* Values = nullptr;
    };

    static constexpr std::string_view SelectionLayer = "selection";
    // Attachments are laid out in canvas units; this brings them to world units over a view.
    static constexpr float AttachmentScale = 0.004f;
    // A bought cell releases its hidden item after this wait; the cell stays reserved meanwhile.
    static constexpr int64_t UnlockedItemDelayMs = 1000;

    explicit GameController(Services services);
    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // Runs the start-up (asynchronous on the run loop; with the board built from the tile maps it
    // completes inside the call) and raises LoadingCompleted at its end.
    void Start();
    // The end of the scene: unsubscribes, forgets every view without returning it, clears the grid.
    void Destroy();
    bool IsDestroyed() const { return _isDestroyed; }

    // The application came back to the foreground: the player's counters catch up on the time away.
    void OnApplicationFocus(bool hasFocus);

    Platform::Event<>& LoadingCompleted() { return _loadingCompleted; }
    // A drop onto an item did nothing: the cell and the term key of why, for a note on the board.
    Platform::Event<Platform::CellPosition, std::string_view>& DropRefused() { return _dropRefused; }
    static constexpr std::string_view FogNoteKey = "Board Notes/DropRefused_Fog";
    static constexpr std::string_view FixedNoteKey = "Board Notes/DropRefused_Fixed";
    bool IsLoaded() const { return _isLoaded; }

    // --- input ---
    void UserInput_PointerDownInputReceived(Platform::Vector2 screenPosition);
    void UserInput_PointerUpInputReceived(Platform::Vector2 screenPosition);
    void UserInput_InputMoveReceived(Platform::Vector2 screenPosition, Platform::Vector2 delta);
    void ProcessPointerDown(const Platform::CellPosition& cellPosition);
    void ProcessPointerDrag(const Platform::Vector3& worldPosition);
    void ProcessPointerUp(const Platform::CellPosition& cellPosition);

    // The heads-up display's storage button: the held pointer entered (true) or left (false) it.
    void SetIsPointerOverStorageButton(bool isOver);
    bool IsPointerOverStorageButton() const { return _isPointerOverStorageButton; }

    void MoveToStorage(const std::shared_ptr<ICellItem>& cellItem);
    // Starts without waiting: coins taken, cell unlocked, its hidden item released after a second.
    void UnlockCell(Cell& cell);

    // An item is held under the pointer (the camera then does not pan).
    bool IsHoldingItem() const { return _draggingItem != nullptr; }
    const Platform::CellPosition& LastPressedCellPosition() const { return _lastPressedCellPosition; }

    // --- view ---
    void UpdateView();
    void DespawnItemAtCell(const Cell& cell);
    // The view of a cell, or nullptr.
    IItemView* GetView(const Cell& cell) const;
    size_t SpawnedViewsCount() const { return _spawnedItemViews.size(); }

    // --- positions ---
    // The character view's world position, or the origin when the scene has none for that id.
    Platform::Vector3 GetCharacterPosition(ItemId characterId) const;
    // The centre of the cell.
    Platform::Vector3 GetCellWorldPosition(const Platform::CellPosition& cellPosition) const;
    // The board only redraws.
    void Init(Grid& grid);

private:
    Platform::Task<void> StartAsync();
    Platform::Task<void> ImportLevel();
    Platform::Task<void> UnlockCellAsync(Platform::CellPosition position);

    // The second tap on the selected item. False when the release ends without the Finish steps.
    bool ActivateSelected(Cell& releaseCell);
    void Drop(Cell& releaseCell);
    void DropOnItem(Cell& releaseCell);
    void DropOnEmptyCell(Cell& releaseCell);
    void Finish();

    void Board_CellChanged(Cell* cell);
    void Board_StateChanged();
    // What UpdateView does for one cell.
    void UpdateCellView(Cell& cell);
    void RefreshAttachments(AbstractItemView& view, const std::shared_ptr<ICellItem>& cellItem);
    void StopAllReadyToMergeAnimations();
    // Redraws the cells the last drag hover changed, and the held item's.
    void RefreshHoverCells();
    AbstractItemView* FindView(const Cell* cell) const;
    bool IsSelected(const ICellItem* cellItem) const;
    // The held item still stands on the cell it was picked up from.
    bool StartCellHoldsHeldItem() const;
    void SendMessage(std::string_view captionKey, std::string_view textKey, std::string_view buttonKey,
                     GameMessageSender sender);
    void ForgetBoard();

    Services _services;

    // Start-up.
    std::unordered_map<ItemId, CharacterView*> _characters;
    Platform::Event<> _loadingCompleted;
    Platform::Event<Platform::CellPosition, std::string_view> _dropRefused;
    bool _isDestroyed = false;
    bool _isLoaded = false;

    // Input.
    std::shared_ptr<ICellItem> _draggingItem;
    std::shared_ptr<ICellItem> _pointerDownItem;
    Cell* _startDragCell = nullptr;
    Cell* _oldDragOverCell = nullptr;
    std::string _sprite;
    Platform::CellPosition _lastPressedCellPosition;
    bool _isPointerOverStorageButton = false;

    // View.
    std::unordered_map<const Cell*, AbstractItemView*> _spawnedItemViews;
    // The cells changed since the board last said so, and the ones being refreshed.
    std::vector<Cell*> _changedCells;
    std::vector<Cell*> _refreshing;
    // The views playing their ready-to-merge animation, and the cells the last drag hover redrew.
    std::vector<AbstractItemView*> _mergeReadyViews;
    std::vector<Cell*> _hoverCells;
    std::vector<Cell*> _hoverRefreshing;
    bool _isRefreshingCells = false;

    Platform::Subscriptions _subscriptions;
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge
