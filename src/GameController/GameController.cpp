/*
 * Runs a merge board on screen: turns pointer input into selections, drags, merges, swaps and
 * unlocks on the grid, and draws the grid's items with pooled views. Start loads the board from
 * the save or the level map, then listens to its change events; until then presses find no cells.
 * A press records the held item and its start cell, moves preview a merge, and the release picks
 * one outcome and redraws. The grid is the truth: a held item stays in its start cell until a drop
 * succeeds. Views are found through _spawnedItemViews, keyed by cell pointer, so these entries
 * must go when the cells do.
 */
#include "GameController/GameController.h"

#include "CameraController/ICameraController.h"
#include "CellUnlockingSystem/ICellsUnlockingSystem.h"
#include "Config/IConfig.h"
#include "Config/LevelMap.h"
#include "Core/ItemIdHelpers.h"
#include "GameController/AbstractItemView.h"
#include "GameController/AnimatedChestView.h"
#include "GameController/CharacterView.h"
#include "GameController/DragImage.h"
#include "GameController/ISaveGate.h"
#include "GameController/ISpritesConfig.h"
#include "GameController/ITasksGate.h"
#include "GameController/ITutorialGate.h"
#include "GameController/IUiWindows.h"
#include "GameController/ItemViewPool.h"
#include "GameController/LevelImporter.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/Chest.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ICellLocker.h"
#include "GameModel/ICollectableResource.h"
#include "GameModel/IDestroyable.h"
#include "GameModel/IDraggable.h"
#include "GameModel/IMergableProduct.h"
#include "GameModel/IPot.h"
#include "GameModel/ISelectable.h"
#include "GameModel/IStorehouseItem.h"
#include "GameModel/IWorkshop.h"
#include "GameModel/ResourceCollector.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "PotsModel/PotsModel.h"
#include "Platform/ICamera.h"
#include "Platform/ILocalisation.h"
#include "Platform/ILog.h"
#include "Platform/ITileMap.h"
#include "Platform/Scheduler.h"
#include "SelectionManager/ISelectionManager.h"
#include "Storehouse/IStorehouse.h"
#include "UserInput/IUserInput.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Hearthly::Merge
{

namespace
{

constexpr std::string_view InteractiveLayer = Config::LevelMap::InteractiveLayerName;
constexpr std::string_view LockedLayer = Config::LevelMap::LockedLayerName;
// The clouds layer gives opening levels at import; afterwards it holds the reserved-cell markers.
constexpr std::string_view ReservedLayer = Config::LevelMap::CloudsLayerName;

const ISelectable* AsSelectable(const ICellItem* cellItem)
{
    // A cross-cast between two interfaces of one object. Identity checks compare the result with
    // the selected ISelectable pointer, since the two base pointers of one object may hold
    // different addresses. Null goes in and comes out as null.
    return dynamic_cast<const ISelectable*>(cellItem);
}

std::shared_ptr<ICellItem> SharedItem(ICellItem* cellItem)
{
    // Going through the weak pointer gives null for an item that no shared pointer owns, where
    // shared_from_this would throw.
    return cellItem != nullptr ? cellItem->weak_from_this().lock() : nullptr;
}

// Holds the board's change events for as long as it lives.
class BoardChangesHeld
{
public:
    explicit BoardChangesHeld(Grid& board) : _board(board) { _board.HoldChanges(); }
    ~BoardChangesHeld() { _board.ReleaseChanges(); }
    // A copy would release the same hold a second time when it is destroyed, so copying is ruled
    // out.
    BoardChangesHeld(const BoardChangesHeld&) = delete;
    BoardChangesHeld& operator=(const BoardChangesHeld&) = delete;

private:
    Grid& _board;
};

} // namespace

// The scope takes its log from the _services member, not from the moved-from parameter, so
// _services has to be declared before _scope in the class.
GameController::GameController(Services services) : _services(std::move(services)), _scope(&_services.Log) {}

GameController::~GameController()
{
    // Destroy returns at once on a second call, so an owner may already have called it before the
    // destructor runs.
    Destroy();
}

void GameController::Start()
{
    // Loading can wait on the save, so the board need not be ready when Start returns;
    // _loadingCompleted announces that. The scope owns the running task, and Destroy clears the
    // scope.
    _scope.Spawn(StartAsync());
}

Platform::Task<void> GameController::StartAsync()
{
    // 1. The character views by their character id.
    for (CharacterView* view : _services.Characters)
    {
        if (view != nullptr)
        {
            // emplace keeps the first view for an id, so a later view with the same CharacterId is
            // left out of the map.
            _characters.emplace(view->CharacterId(), view);
        }
    }

    // 2. Input comes before the board exists: presses then find no cell and are ignored.
    _subscriptions += _services.Tutorial.Changed().Subscribe([this] { UpdateView(); });
    // These handlers capture the bare controller pointer, so they may not outlive it:
    // _subscriptions holds them and Destroy clears it before it touches anything else.
    _subscriptions += _services.UserInput.PointerDownInputReceived().Subscribe(
        [this](Platform::Vector2 position) { UserInput_PointerDownInputReceived(position); });
    _subscriptions += _services.UserInput.PointerUpInputReceived().Subscribe(
        [this](Platform::Vector2 position) { UserInput_PointerUpInputReceived(position); });
    _subscriptions += _services.UserInput.InputMoveReceived().Subscribe(
        [this](Platform::Vector2 position, Platform::Vector2 delta) { UserInput_InputMoveReceived(position, delta); });
    // A board cleared under the controller takes its cells with it: drop every pointer into them.
    _subscriptions += _services.Board.Deinitialized().Subscribe([this] { ForgetBoard(); });

    // 3. The board.
    co_await ImportLevel();

    // 4. The task executors and the camera's task focus come with the task system. The storage
    //    button's enter and exit reach SetIsPointerOverStorageButton from the interface.
    _subscriptions += _services.Selection.ItemSelected().Subscribe([this](const std::shared_ptr<ISelectable>&) { UpdateView(); });
    _subscriptions += _services.Selection.SelectionCleared().Subscribe([this] { UpdateView(); });

    // 5.
    UpdateView();
    // The board's events are connected only after the import and the full redraw above, so the
    // controller draws the loaded board once and from here on follows single changes.
    _subscriptions += _services.Board.CellChanged().Subscribe([this](Cell* cell) { Board_CellChanged(cell); });
    _subscriptions += _services.Board.StateChanged().Subscribe([this] { Board_StateChanged(); });

    // 6.
    _services.Board.SetSheriffPosition(GetCharacterPosition(ItemId::Sheriff));
    _services.Board.SetDogPosition(GetCharacterPosition(ItemId::Dog));
    _services.Board.SetCatPosition(GetCharacterPosition(ItemId::Cat));
    _services.Board.SetChickenPosition(GetCharacterPosition(ItemId::Chicken));
    _services.Board.SetCowPosition(GetCharacterPosition(ItemId::Cow));

    // 7.
    _isLoaded = true;
    // The loaded flag is set before the event, so a handler that looks at it already finds it
    // true.
    _loadingCompleted.Raise();
}

Platform::Task<void> GameController::ImportLevel()
{
    // Sound settings and the ads record are loaded here once those services exist.
    {
        // The board's listeners hear of the imported level once, not once per cell.
        BoardChangesHeld held(_services.Board);
        try
        {
            // Waits stay out of conditions and conditional expressions (docs/ARCHITECTURE.md says why).
            bool restored = false;
            // An empty save skips the load and leaves restored false, which is also the result of
            // a load that did not succeed. Both cases fall through to building the level from the
            // tile map.
            if (!_services.Save.IsEmpty())
            {
                restored = co_await _services.Save.LoadFromSave();
            }
            if (!restored)
            {
                LevelImporter importer(_services.Board, _services.CellItems, _services.Config,
                                       _services.ChestsConfig);
                importer.LoadFromGrid(_services.TileMap, _services.CloudLevelTiles);
            }
        }
        catch (const std::exception& error)
        {
            // The rest of the start-up still runs, so the scene stays playable with what was built.
            _services.Log.Error(std::string("The board could not be built: ") + error.what());
        }
    }
    // Runs after the block above has ended, so the board's held changes are already released, and
    // it runs even when building the board threw.
    _services.Save.Init();

    // The items are drawn by views from now on.
    for (const auto& cell : _services.Board.Cells())
    {
        _services.TileMap.ClearTile(InteractiveLayer, cell->Position());
    }
    _services.TileMap.HideLayer(LockedLayer);
    _services.Board.SetInitialized();
}

void GameController::Destroy()
{
    if (_isDestroyed)
    {
        return;
    }
    // Set before the teardown so that anything it triggers finds the controller closed:
    // UpdateView, Board_StateChanged and DespawnItemAtCell all return early on this flag.
    _isDestroyed = true;
    // Subscriptions go first and the board is cleared last. Events raised by the calls below then
    // no longer reach this controller, and the lists of cell pointers are already empty when the
    // cells go.
    _subscriptions.Clear();
    _scope.Clear();
    _services.Drag.SetVisible(false);
    // The views go with the scene: they are not returned to their pools.
    _services.ItemViews.DropActive();
    _spawnedItemViews.clear();
    _changedCells.clear();
    _refreshing.clear();
    _hoverCells.clear();
    _mergeReadyViews.clear();
    _draggingItem = nullptr;
    _startDragCell = nullptr;
    _oldDragOverCell = nullptr;
    _services.Selection.SetDraggingItem(nullptr);
    _services.Board.Clear();
}

void GameController::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus && !_isDestroyed)
    {
        // Reads the player info again when the application regains focus; losing focus does
        // nothing here, and neither does a focus change after Destroy.
        _services.Save.LoadPlayerInfoFromSave(true);
    }
}

void GameController::ForgetBoard()
{
    // Unlike Destroy, this leaves the controller running, so the views go back to their pool for
    // the next board. DespawnItemAtCell is not used because it erases from the map this loop is
    // walking.
    for (auto& [cell, view] : _spawnedItemViews)
    {
        _services.ItemViews.Despawn(*view);
    }
    _spawnedItemViews.clear();
    _changedCells.clear();
    _refreshing.clear();
    _hoverCells.clear();
    _mergeReadyViews.clear();
    _draggingItem = nullptr;
    _startDragCell = nullptr;
    _oldDragOverCell = nullptr;
    _services.Selection.SetDraggingItem(nullptr);
    _services.Drag.SetVisible(false);
}

// --- input ---------------------------------------------------------------------------------------

void GameController::UserInput_PointerDownInputReceived(Platform::Vector2 screenPosition)
{
    const Platform::Vector3 world = _services.MainCamera.ScreenToWorld(screenPosition);
    const Platform::CellPosition cellPosition = _services.TileMap.WorldToCell(world);
    // Placed on each press, before it is known whether an item is there, so that a drag image
    // shown further on appears under the pointer and not where the last drag ended.
    _services.Drag.SetPosition(_services.MainCamera.WorldToScreen(world));
    ProcessPointerDown(cellPosition);
}

void GameController::ProcessPointerDown(const Platform::CellPosition& cellPosition)
{
    // Stored before any check, because ProcessPointerUp compares it with the release cell to tell
    // a tap. A press at (2, 3) released at (2, 3) is a tap; one released at (2, 4) is not.
    _lastPressedCellPosition = cellPosition;
    Cell* cell = _services.Board.GetCell(cellPosition);
    if (cell == nullptr || !CellHelper::IsOpen(*cell))
    {
        return;
    }
    if (cell->IsEmpty())
    {
        _services.Selection.ClearSelection();
        return;
    }
    const std::shared_ptr<ICellItem> item = cell->CellItem();
    if (!_services.Tutorial.ProcessPointerDown(*item))
    {
        return;
    }
    // Recorded only once the tutorial has let the press through, but before the drag check, so
    // locked and fixed items can still be activated by a second tap.
    _pointerDownItem = item;
    const auto draggable = item->GetAttribute<IDraggable>();
    if (cell->IsLocked() || draggable == nullptr)
    {
        return; // tapped, not picked up
    }
    AbstractItemView* view = FindView(cell);
    if (view != nullptr)
    {
        _sprite = view->GetSprite();
        // Without a sprite the drag image stays as it was, but the drag itself still starts: the
        // state below is set either way.
        if (!_sprite.empty())
        {
            _services.Drag.SetSprite(_sprite);
            _services.Drag.SetVisible(true);
        }
    }
    // These two and the selection's dragging item describe one drag. The item is not taken off the
    // board here; StartCellHoldsHeldItem checks later that the cell still has it.
    _startDragCell = cell;
    _draggingItem = item;
    _services.Selection.SetDraggingItem(draggable);
    if (view != nullptr)
    {
        // Only the view's content is emptied. The view keeps its entry in _spawnedItemViews, so a
        // later UpdateCellView can fill the cell again if the drop is refused.
        view->SetView(nullptr); // only the drag image shows the item now
    }
}

void GameController::UserInput_InputMoveReceived(Platform::Vector2 screenPosition, Platform::Vector2 /*delta*/)
{
    // The move's own position is the pointer's current position: every input variant reports it.
    ProcessPointerDrag(_services.MainCamera.ScreenToWorld(screenPosition));
}

void GameController::ProcessPointerDrag(const Platform::Vector3& worldPosition)
{
    if (_draggingItem == nullptr)
    {
        StopAllReadyToMergeAnimations();
        return;
    }
    if (IsSelected(_draggingItem.get()))
    {
        // Clearing the selection can reach UpdateView through the SelectionCleared subscription
        // and refill the held item's view; the last step of this method empties it again.
        _services.Selection.ClearSelection(); // picking an item up deselects it
    }
    if (_draggingItem->HasAttribute<IDraggable>())
    {
        _services.Drag.SetPosition(_services.MainCamera.WorldToScreen(worldPosition));
    }
    else
    {
        _services.Drag.SetVisible(false);
    }

    Cell* hovered = _services.Board.GetCell(_services.TileMap.WorldToCell(worldPosition));
    // Moves inside one cell skip the merge preview, so its cost is paid per cell entered and not
    // per pointer event. Off the board hovered is null, and the last preview stays as it is.
    if (hovered != nullptr && hovered != _oldDragOverCell)
    {
        // Only the cells the last hover redrew (and the held item's) differ from the board.
        RefreshHoverCells();
        _oldDragOverCell = hovered;
        if (hovered != _startDragCell && _startDragCell != nullptr)
        {
            // Asks the board which cells would take part if the held item were dropped here. An
            // empty answer means there is no merge to preview.
            const std::vector<Cell*> mergeCells = _services.Board.GetMergeCells(_startDragCell, hovered);
            if (mergeCells.empty())
            {
                StopAllReadyToMergeAnimations();
            }
            else
            {
                const Platform::Vector3 target = _services.TileMap.CellToWorld(hovered->Position());
                for (Cell* cell : mergeCells)
                {
                    if (cell == _startDragCell)
                    {
                        // The held item's own cell is part of the merge, but its view is blank
                        // during the drag, so there is nothing to animate.
                        continue;
                    }
                    if (AbstractItemView* view = FindView(cell))
                    {
                        view->SetView(cell->CellItem());
                        view->SetPosition(_services.TileMap.CellToWorld(cell->Position()));
                        view->StartReadyToMergeAnimation(target);
                        // The two lists undo different things: _hoverCells is redrawn from the
                        // board when the pointer enters another cell, while _mergeReadyViews is
                        // used to stop the animations.
                        _hoverCells.push_back(cell);
                        _mergeReadyViews.push_back(view);
                    }
                }
            }
        }
    }
    // A redraw above refills the held item's cell: keep it empty while the item is held.
    if (AbstractItemView* view = FindView(_startDragCell))
    {
        view->SetView(nullptr);
    }
}

void GameController::UserInput_PointerUpInputReceived(Platform::Vector2 screenPosition)
{
    ProcessPointerUp(_services.TileMap.WorldToCell(_services.MainCamera.ScreenToWorld(screenPosition)));
}

// The cases are tried in order and the first that applies decides the release; only the tap goes
// on to the drop step. Paths that return without Finish are a press the tutorial refuses with
// nothing held, and the locker branch of ActivateSelected, which does its own redraw.
void GameController::ProcessPointerUp(const Platform::CellPosition& cellPosition)
{
    // 1.
    StopAllReadyToMergeAnimations();
    _services.Drag.SetVisible(false);

    // 2. Over the storage button.
    if (_isPointerOverStorageButton && _services.Selection.DraggingItem() != nullptr)
    {
        // The shared pointer is taken before MoveToStorage, which resets the selection's dragging
        // item; from then on this local copy keeps the item reachable.
        if (auto item = SharedItem(_services.Selection.DraggingItem()->ParentCellItem()))
        {
            MoveToStorage(item);
        }
        Finish();
        return;
    }

    // 3. Off the board.
    Cell* cell = _services.Board.GetCell(cellPosition);
    if (cell == nullptr)
    {
        // The held item never left its cell in the grid, so dropping the drag state is enough: the
        // redraw in Finish shows it where it was picked up.
        _services.Selection.SetDraggingItem(nullptr);
        Finish();
        return;
    }

    // 4. Tutorial gate.
    const std::shared_ptr<ICellItem> item = cell->CellItem();
    // The dragging check stands last, so the tutorial gate is told of each release over an item,
    // even during a drag. Its refusal ends the release only when nothing is held.
    if (item != nullptr && !_services.Tutorial.ProcessPointerUp(*item) && _services.Selection.DraggingItem() == nullptr)
    {
        return;
    }

    // 5. Second tap on the selected item.
    const std::shared_ptr<ISelectable>& selected = _services.Selection.SelectedItem();
    // Compares the pressed item, not the one under the release. A move with the selected item in
    // hand has already deselected it in ProcessPointerDrag, so dragging it comes past this test to
    // the drop.
    if (selected != nullptr && _pointerDownItem != nullptr && AsSelectable(_pointerDownItem.get()) == selected.get())
    {
        if (!ActivateSelected(*cell))
        {
            return;
        }
        Finish();
        return;
    }

    // 6. Tap.
    if (item != nullptr && cellPosition == _lastPressedCellPosition)
    {
        // For a draggable item the code then goes on to step 7, where the release cell equals
        // _startDragCell: no drop happens, and Finish gives the blanked view its item back.
        _services.Selection.Select(std::dynamic_pointer_cast<ISelectable>(item));
    }

    // 7. Drop.
    if (_startDragCell == nullptr)
    {
        Finish();
        return;
    }
    if (cell != _startDragCell)
    {
        Drop(*cell);
    }
    // Whenever an item was held and the release fell on a board cell.
    _services.Selection.SetDraggingItem(nullptr);
    Finish();
}

// Runs the action of a second tap on the selected item. The result tells ProcessPointerUp whether
// to call Finish: only the locker branch returns false, having redrawn and hidden the drag image
// itself. All other paths return true, including those that do nothing.
bool GameController::ActivateSelected(Cell& releaseCell)
{
    const auto selectedItem = std::dynamic_pointer_cast<ICellItem>(_services.Selection.SelectedItem());
    if (selectedItem == nullptr)
    {
        return true;
    }
    if (const ITutorialGate::Step* step = _services.Tutorial.CurrentTutorialTask())
    {
        bool isTutorialElement = false;
        for (const auto& element : step->TutorialElements)
        {
            // Both the id and the level must match an element of the step. The same item at
            // another level is not part of the step, and its tap is dropped.
            if (element.Id == selectedItem->Id() && CellHelper::CheckLevel(*selectedItem, element.Level))
            {
                isTutorialElement = true;
                break;
            }
        }
        if (!isTutorialElement)
        {
            return true;
        }
    }
    const std::shared_ptr<ICellItem> releaseItem = releaseCell.CellItem();
    // The press was on the selected item but the release was elsewhere: an item found there
    // becomes the new selection, and nothing is activated.
    if (releaseItem != selectedItem)
    {
        if (releaseItem != nullptr)
        {
            _services.Selection.Select(std::dynamic_pointer_cast<ISelectable>(releaseItem));
        }
        return true;
    }

    // The order of these branches matters: an item with several of the attributes gets only the
    // first match. Sending to storage comes last, for items with no tap action of their own.
    if (selectedItem->HasAttribute<ICellLocker>())
    {
        // Having exactly the price is enough: at a price of 50, 50 coins unlock and 49 bring the
        // message. This test only chooses between the two; the coins are taken in UnlockCellAsync.
        if (_services.PlayerInfo.Coins() >= _services.CellsUnlocking.GetUnlockPrice())
        {
            if (Cell* cell = selectedItem->Cell())
            {
                UnlockCell(*cell);
            }
        }
        else
        {
            SendMessage("Game Messages/GameMessage_NoCoins_Caption", "Game Messages/GameMessage_NoCoins_Text",
                        "Game Messages/GameMessage_NoCoins_ButtonText", GameMessageSender::Coins);
        }
        _startDragCell = nullptr;
        UpdateView();
        _services.Drag.SetVisible(false);
        return false;
    }
    if (const auto chest = selectedItem->GetAttribute<Chest>())
    {
        // A true result removes the chest from its cell and from the selection. Otherwise the
        // chest stays selected, so the next tap on it counts as a second tap and opens it further.
        if (chest->OpenStep())
        {
            _services.Board.ClearCell(releaseCell.Position());
            _services.Selection.ClearSelection();
        }
        _services.Selection.SetDraggingItem(nullptr);
    }
    else if (const auto destroyable = selectedItem->GetAttribute<IDestroyable>())
    {
        // The price is asked for on each tap because it belongs to the current destroy step. The
        // item stays selected until it is completely destroyed, so the following taps land here
        // again.
        if (_services.PlayerInfo.Energy() >= destroyable->GetCurrentDestroyStepPrice())
        {
            destroyable->ProcessTap();
            if (destroyable->IsDestroyedCompletely())
            {
                _services.Selection.ClearSelection();
                _services.Selection.SetDraggingItem(nullptr);
            }
        }
        else
        {
            SendMessage("Game Messages/GameMessage_NoEnergy_Caption", "Game Messages/GameMessage_NoEnergy_Text",
                        "Game Messages/GameMessage_NoEnergy_ButtonText", GameMessageSender::Energy);
        }
    }
    else if (const auto workshop = selectedItem->GetAttribute<IWorkshop>())
    {
        workshop->ProcessTap();
        _services.Selection.SetDraggingItem(nullptr);
    }
    else if (selectedItem->HasAttribute<ICollectableResource>())
    {
        // A second tap on a coin, gem, experience star or energy ball takes it, as its panel says.
        if (_services.Values != nullptr &&
            ResourceCollector(_services.PlayerInfo, *_services.Values, _services.Board, _services.Log)
                .Collect(*selectedItem))
        {
            // The item is deselected only when it was really collected; without Values nothing is
            // collected and it stays selected.
            _services.Selection.ClearSelection();
        }
        _services.Selection.SetDraggingItem(nullptr);
    }
    else if (_services.Windows.IsStorageShown())
    {
        MoveToStorage(selectedItem);
    }
    return true;
}

void GameController::Drop(Cell& releaseCell)
{
    if (!releaseCell.IsEmpty())
    {
        DropOnItem(releaseCell);
    }
    else
    {
        DropOnEmptyCell(releaseCell);
    }
}

void GameController::DropOnItem(Cell& releaseCell)
{
    // The board can change while the pointer is down, so the start cell is checked again before
    // anything is merged or moved out of it.
    if (!StartCellHoldsHeldItem())
    {
        return;
    }
    // A cell the player's level has not opened takes nothing: no merge into the fog.
    if (!CellHelper::IsOpen(releaseCell))
    {
        _dropRefused.Raise(releaseCell.Position(), FogNoteKey);
        return;
    }
    const Grid::CellItemList produced = _services.Board.TryMerge(_startDragCell, &releaseCell);
    // Read after TryMerge, because a merge may have changed what the release cell holds. An empty
    // result list means that nothing merged, which opens the way to the swap or the refusal below.
    const std::shared_ptr<ICellItem> target = releaseCell.CellItem();
    if (produced.empty() && target != nullptr && target->HasAttribute<IDraggable>() && StartCellHoldsHeldItem())
    {
        const std::shared_ptr<ICellItem> held = _startDragCell->CellItem();
        if (held->HasAttribute<IMergableProduct>() && target->HasAttribute<IMergableProduct>())
        {
            // Two products that do not merge bring up the recipes, and the swap below still goes
            // ahead.
            _services.Windows.ShowRecipesWindow();
        }
        const auto heldView = _spawnedItemViews.find(_startDragCell);
        const auto targetView = _spawnedItemViews.find(&releaseCell);
        // The swap needs a view on both cells. If either is missing, the grid is left alone as
        // well, and the held item returns to its start cell.
        if (heldView != _spawnedItemViews.end() && targetView != _spawnedItemViews.end())
        {
            // The views trade cells before the items do. UpdateCellView replaces a view whose item
            // differs from its cell's, so the target's view must already belong to the start cell
            // when the target arrives there.
            std::swap(heldView->second, targetView->second);
            heldView->second->SetPosition(_services.TileMap.CellToWorld(_startDragCell->Position()));
            targetView->second->SetPosition(_services.TileMap.CellToWorld(releaseCell.Position()));
            Cell* startCell = _startDragCell;
            // This write replaces the held item in the start cell. The local shared pointer held
            // keeps it alive until the next line puts it into the release cell.
            _services.Board.SetCellItem(startCell->Position(), target);
            _services.Board.SetCellItem(releaseCell.Position(), held);
            _services.Selection.ClearSelection();
        }
        return;
    }
    // Neither a merge nor a swap: the item it was dropped on never moves (a workshop's source,
    // an obstacle, a character), and the player is told so instead of nothing happening.
    if (produced.empty() && target != nullptr && target != _draggingItem && !target->HasAttribute<IDraggable>())
    {
        _dropRefused.Raise(releaseCell.Position(), FixedNoteKey);
        return;
    }
    if (!produced.empty() && !_services.Tasks.HasReadyTask())
    {
        // The first produced item is selected after a merge, unless a task is ready or the last
        // completed task asked for no selection.
        if (!_services.Tasks.LastCompletedTaskDontSelect())
        {
            _services.Selection.Select(std::dynamic_pointer_cast<ISelectable>(produced.front()));
        }
    }
}

void GameController::DropOnEmptyCell(Cell& releaseCell)
{
    const auto& draggable = _services.Selection.DraggingItem();
    // The cell was empty when Drop chose this path, but an empty cell may still be reserved, for
    // example by UnlockCellAsync during its wait. Such cells refuse the item, as do closed, locked
    // and non-interactive ones.
    if (!CellHelper::IsOpen(releaseCell) || releaseCell.IsBusy() || draggable == nullptr ||
        !releaseCell.IsInteractive() || releaseCell.IsLocked())
    {
        return;
    }
    const std::shared_ptr<ICellItem> held = SharedItem(draggable->ParentCellItem());
    // Only the item that was picked up, from where it was picked up, moves; anything else returns.
    if (held == nullptr || !held->HasAttribute<IDraggable>() || held != _draggingItem || !StartCellHoldsHeldItem())
    {
        return;
    }
    // The old cell is cleared before the new one is filled, so the item is never in two cells at
    // once. Between the two calls the local held keeps it alive.
    _services.Board.ClearCell(_startDragCell->Position());
    _services.Board.SetCellItem(releaseCell.Position(), held);
    _services.Selection.SetDraggingItem(nullptr);
}

// Ends a gesture without touching the grid. A refused drop needs no undo, because the item is
// still in its start cell and the full redraw shows it there again.
void GameController::Finish()
{
    _startDragCell = nullptr;
    UpdateView(); // also puts the held item's view back on its cell
    _draggingItem = nullptr;
    _services.Drag.SetVisible(false);
}

void GameController::SetIsPointerOverStorageButton(bool isOver)
{
    // Only remembered here; ProcessPointerUp reads it at the release to choose storage over the
    // board cell below the button. The camera's own dragging is off meanwhile, if there is a
    // camera controller.
    _isPointerOverStorageButton = isOver;
    if (_services.CameraController != nullptr)
    {
        _services.CameraController->EnableAutoDrag(!isOver);
    }
}

// Serves both a drop on the storage button and a second tap while the storage window is open. Each
// path through it resets the selection's dragging item, whether or not the item was stored.
void GameController::MoveToStorage(const std::shared_ptr<ICellItem>& cellItem)
{
    if (const ITutorialGate::Step* step = _services.Tutorial.CurrentTutorialTask(); step != nullptr && step->DontSendToStorage)
    {
        _services.Selection.SetDraggingItem(nullptr);
        return;
    }
    if (_services.Storehouse.FreeSlotsCount() < 1)
    {
        SendMessage("Game Messages/GameMessage_FullStorage_Caption", "Game Messages/GameMessage_FullStorage_Text",
                    "Game Messages/GameMessage_FullStorage_ButtonText", GameMessageSender::Storage);
    }
    else
    {
        // A null item gives a null storehouseItem, so the condition below is already true at its
        // first half and never reads through cellItem.
        const auto storehouseItem = cellItem != nullptr ? cellItem->GetAttribute<IStorehouseItem>() : nullptr;
        // Workshops stay on the board: a dropped one is let go where it was.
        if (storehouseItem == nullptr || cellItem->HasAttribute<IWorkshop>())
        {
            _services.Selection.SetDraggingItem(nullptr);
            return;
        }
        storehouseItem->CollectToStorehouse(true);
        _services.Selection.ClearSelection();
    }
    _services.Selection.SetDraggingItem(nullptr);
}

void GameController::UnlockCell(Cell& cell)
{
    // The position is passed on instead of the cell, because the task waits and the cell may be
    // gone when it continues.
    _scope.Spawn(UnlockCellAsync(cell.Position()));
}

Platform::Task<void> GameController::UnlockCellAsync(Platform::CellPosition position)
{
    Cell* cell = _services.Board.GetCell(position);
    if (cell == nullptr)
    {
        co_return;
    }
    // Coins that cannot be taken buy nothing.
    if (!_services.PlayerInfo.TakeCoins(_services.CellsUnlocking.GetUnlockPrice()))
    {
        co_return;
    }
    // Counted at once: the next cell, bought during the wait below, costs the next price.
    _services.CellsUnlocking.OnCellUnlocked();
    cell->Unlock(0);
    // The marker, its locker and the item it keeps are all fetched before ClearCell takes the
    // marker off the board; the shared pointers carry them through the wait.
    const std::shared_ptr<ICellItem> marker = cell->CellItem();
    const auto locker = marker != nullptr ? marker->GetAttribute<ICellLocker>() : nullptr;
    const std::shared_ptr<ICellItem> keptItem = locker != nullptr ? locker->LockedCellItem() : nullptr;
    _services.Board.ClearCell(position);
    if (keptItem != nullptr)
    {
        // Reserved through the wait, so nothing dropped there meanwhile is replaced and lost.
        cell->Occupy(keptItem);
        co_await _services.Loop.Delay(UnlockedItemDelayMs);
        // The pointer from before the wait may dangle, since the board can be cleared meanwhile.
        // Only the position and the shared pointers are still good, so the cell is looked up
        // again.
        cell = _services.Board.GetCell(position);
        if (cell == nullptr)
        {
            co_return; // the board went away meanwhile
        }
        // If something else took the cell during the wait, the kept item goes to the nearest free
        // cell instead of replacing it. With the cell at (3, 4) filled, for instance, it lands on
        // whichever free cell GetNearestFreeCell finds around (3, 4).
        if (cell->IsEmpty())
        {
            _services.Board.SetCellItem(position, keptItem);
        }
        else if (Cell* freeCell = _services.Board.GetNearestFreeCell(position))
        {
            _services.Board.SetCellItem(freeCell->Position(), keptItem);
        }
        else
        {
            _services.Log.Error("No free cell for the item of an unlocked cell");
        }
    }
    if (locker != nullptr)
    {
        locker->Unlock();
    }
    // Tells listeners about changes made in place, which raise no cell event of their own. With no
    // changed cells waiting, Board_StateChanged answers it with a full redraw.
    _services.Board.OnStateChanged();
    _services.Selection.ClearSelection();
}

// --- view ----------------------------------------------------------------------------------------

void GameController::UpdateView()
{
    if (_isDestroyed)
    {
        return;
    }
    // The full redraw covers the waiting cells too. Changes raised during the loop below are
    // collected afresh and stay listed for the next state change.
    _changedCells.clear();
    for (const auto& cellOwner : _services.Board.Cells())
    {
        UpdateCellView(*cellOwner);
    }
}

void GameController::Board_CellChanged(Cell* cell)
{
    // A cell changed several times before the next state change is listed once: changes to A, B
    // and A leave A and B, and each is redrawn one time.
    if (std::find(_changedCells.begin(), _changedCells.end(), cell) == _changedCells.end())
    {
        _changedCells.push_back(cell);
    }
}

void GameController::Board_StateChanged()
{
    // A change of known cells refreshes just them; one made in place anywhere, the whole board.
    if (_changedCells.empty())
    {
        UpdateView();
        return;
    }
    if (_isDestroyed)
    {
        return;
    }
    if (_isRefreshingCells)
    {
        return; // the refresh running below this one takes them
    }
    // Marks the refresh as running, so a state change raised from inside it returns early. If
    // redrawing A changes C, C lands in _changedCells and the loop below takes it in its next
    // pass.
    _isRefreshingCells = true;
    // Taken out first: a refresh may change the board again and raise into the list.
    while (!_changedCells.empty() && !_isDestroyed)
    {
        // Swapping hands the waiting cells to the loop and leaves the other, emptied list to
        // collect new ones. Both keep their memory, so repeated refreshes need not allocate.
        _refreshing.swap(_changedCells);
        _changedCells.clear();
        for (Cell* cell : _refreshing)
        {
            UpdateCellView(*cell);
        }
        _refreshing.clear();
    }
    _isRefreshingCells = false;
}

// Brings one cell's markers and view into line with the grid. It reads the current state instead
// of a description of the change, so repeating it does no harm and it serves full redraws, single
// changes and hover clean-up alike.
void GameController::UpdateCellView(Cell& cellRef)
{
    Cell* cell = &cellRef;
    const Platform::CellPosition position = cell->Position();
    // 1.
    if (cell->IsBusy())
    {
        _services.TileMap.SetTile(ReservedLayer, position, _services.SpritesConfig.GetOccupiedCellTile());
    }
    else
    {
        _services.TileMap.ClearTile(ReservedLayer, position);
    }
    // Cleared for every cell, and set again in step 3 only where the selected item is, so a
    // selection that moved or ended leaves no marker behind.
    _services.TileMap.ClearTile(SelectionLayer, position);

    // 2.
    if (cell->IsEmpty())
    {
        if (_spawnedItemViews.count(cell) != 0)
        {
            // An exception from one despawn is logged here, so the loops that call this method
            // still reach the remaining cells.
            try
            {
                DespawnItemAtCell(*cell);
            }
            catch (const std::exception& error)
            {
                _services.Log.Error(error.what());
            }
        }
        return;
    }

    // 3.
    const std::shared_ptr<ICellItem>& item = cell->CellItem();
    if (IsSelected(item.get()))
    {
        _services.TileMap.SetTile(SelectionLayer, position, _services.Config.SelectionSprite());
    }

    // 4.
    AbstractItemView* view = FindView(cell);
    if (view != nullptr && view->CellItem() != item)
    {
        // Views are spawned by item id, so a cell that now holds another item gets a new view
        // instead of reusing the old one.
        DespawnItemAtCell(*cell);
        view = nullptr;
    }

    if (view != nullptr)
    {
        // 5.
        RefreshAttachments(*view, item);
    }
    else
    {
        // 6. A new view gets its attachments at the next redraw.
        view = &_services.ItemViews.Spawn(item->Id());
        if (auto* chestView = dynamic_cast<AnimatedChestView*>(view))
        {
            // The chest view gets its chest before SetView in step 8 hands it the item.
            chestView->Init(item->GetAttribute<Chest>());
        }
        _spawnedItemViews[cell] = view;
        view->SetPosition(_services.TileMap.CellToWorld(position));
    }
    // 7. Items outside the current tutorial step are see-through (they ignore the pointer too);
    // an animated view takes the change after its short wait.
    const bool inactive = _services.Tutorial.IsActive() && !_services.Tutorial.IsElementActiveInTutorialStep(*item);
    if (auto* animated = dynamic_cast<AnimatedItemView*>(view))
    {
        animated->SetTransparence(inactive);
    }
    else
    {
        // Written in both cases, so a view dimmed for one tutorial step returns to 1.0 once its
        // item is active again or the tutorial is over.
        view->Transform().Alpha = inactive ? _services.InactiveTutorialAlpha : 1.0f;
    }
    // 8.
    view->SetView(item);
}

// Adds or removes the extras shown on an item's view. Each one is taken from its pool only when
// the view has none yet, so redrawing the same cell many times does not pile them up.
void GameController::RefreshAttachments(AbstractItemView& view, const std::shared_ptr<ICellItem>& cellItem)
{
    const auto destroyable = cellItem->GetAttribute<IDestroyable>();
    if (destroyable != nullptr && ItemIdHelpers::IsObstacle(cellItem->Id()) && destroyable->CurrentDestroyStep() > 0 &&
        view.GetObstacleProgress() == nullptr)
    {
        ObstacleProgress& progress = _services.ObstacleProgressPool.Spawn();
        progress.Init(destroyable);
        // A pooled object may still carry the position and scale of its last use, so both are set
        // after every Spawn here.
        progress.LocalPosition = {};
        progress.LocalScale = AttachmentScale;
        // Progress appears with the first finished step: at step 0 there is none, at step 1 it is
        // spawned, and at step 2 the same one stays on the view.
        view.SetObstacleProgress(&progress);
    }

    const auto workshop = cellItem->GetAttribute<IWorkshop>();
    if (workshop != nullptr && workshop->State() == WorkshopStates::Ready && cellItem->IsVisible())
    {
        if (view.GetWorkshopBubble() == nullptr)
        {
            WorkshopBubbleUi& bubble = _services.WorkshopBubblePool.Spawn();
            bubble.LocalPosition = {};
            bubble.LocalScale = AttachmentScale;
            bubble.Init(workshop);
            view.SetWorkshopBubble(&bubble);
        }
    }
    else if (view.GetWorkshopBubble() != nullptr)
    {
        // Reached when the workshop is no longer ready or its item is not visible, so the bubble
        // goes at the first redraw after that change.
        view.RemoveWorkshopBubble();
    }

    // A pot's timer follows the cooking system's first pot, which comes with cooking.
    std::shared_ptr<IElementWithTimer> timerSource;
    if (cellItem->HasAttribute<IPot>())
    {
        // The label hides itself while the pot is idle (no time left).
        if (_services.Pots != nullptr && !_services.Pots->Pots().empty())
        {
            timerSource = _services.Pots->Pots().front();
        }
    }
    else if (workshop != nullptr)
    {
        timerSource = workshop;
    }
    if (timerSource != nullptr)
    {
        // A label already on the view is kept as it is and not initialised again, so it goes on
        // following the source it was first given.
        if (view.GetTimerUi() == nullptr)
        {
            TimerUi& timer = _services.TimerUiPool.Spawn();
            timer.LocalPosition = {};
            timer.LocalScale = AttachmentScale;
            timer.Init(timerSource);
            view.SetTimerUi(&timer);
        }
    }
    else if (view.GetTimerUi() != nullptr)
    {
        view.RemoveTimerUi();
    }
}

void GameController::DespawnItemAtCell(const Cell& cell)
{
    if (_isDestroyed)
    {
        return;
    }
    const auto found = _spawnedItemViews.find(&cell);
    if (found == _spawnedItemViews.end())
    {
        return;
    }
    AbstractItemView* view = found->second;
    // The entry is erased before the pool gets the view back, so no lookup can find a view that
    // may soon stand on another cell.
    _spawnedItemViews.erase(found);
    // A view the pool does not know is only forgotten.
    _services.ItemViews.Despawn(*view);
}

IItemView* GameController::GetView(const Cell& cell) const
{
    return FindView(&cell);
}

AbstractItemView* GameController::FindView(const Cell* cell) const
{
    // Null is accepted because ProcessPointerDrag passes _startDragCell, which is null once a drag
    // has ended.
    if (cell == nullptr)
    {
        return nullptr;
    }
    const auto found = _spawnedItemViews.find(cell);
    return found != _spawnedItemViews.end() ? found->second : nullptr;
}

void GameController::StopAllReadyToMergeAnimations()
{
    // Only the drag hover starts them; the pool stops those of the views it takes back.
    for (AbstractItemView* view : _mergeReadyViews)
    {
        view->StopReadyToMergeAnimation();
    }
    _mergeReadyViews.clear();
}

void GameController::RefreshHoverCells()
{
    if (_startDragCell != nullptr)
    {
        _hoverCells.push_back(_startDragCell);
    }
    // The redraw works on a second list, so _hoverCells is empty and ready for the cells of the
    // new hover. Swapping also keeps the memory of both lists from one hover to the next.
    _hoverRefreshing.swap(_hoverCells);
    _hoverCells.clear();
    for (Cell* cell : _hoverRefreshing)
    {
        UpdateCellView(*cell);
    }
    _hoverRefreshing.clear();
}

bool GameController::IsSelected(const ICellItem* cellItem) const
{
    const auto& selected = _services.Selection.SelectedItem();
    // The null test on selected is needed: an item that is not selectable casts to null and would
    // otherwise count as selected whenever nothing is.
    return selected != nullptr && cellItem != nullptr && AsSelectable(cellItem) == selected.get();
}

bool GameController::StartCellHoldsHeldItem() const
{
    // Both null tests matter, since an empty start cell and a missing held item are both null and
    // would compare as equal.
    return _startDragCell != nullptr && _draggingItem != nullptr && _startDragCell->CellItem() == _draggingItem;
}

void GameController::SendMessage(std::string_view captionKey, std::string_view textKey, std::string_view buttonKey,
                                 GameMessageSender sender)
{
    // The arguments are localisation keys, translated here at the moment of sending. The last one
    // is a callback, and none of these messages needs it to do anything.
    _services.GameMessages.SendGameMessage(_services.Localisation.GetTranslation(captionKey), _services.Localisation.GetTranslation(textKey),
                                    _services.Localisation.GetTranslation(buttonKey), sender, [] {});
}

// --- positions -----------------------------------------------------------------------------------

Platform::Vector3 GameController::GetCharacterPosition(ItemId characterId) const
{
    const auto found = _characters.find(characterId);
    // A character without a view in the scene gets a default position, so StartAsync can set all
    // five without checking which ones exist.
    return found != _characters.end() ? found->second->Position() : Platform::Vector3{};
}

Platform::Vector3 GameController::GetCellWorldPosition(const Platform::CellPosition& cellPosition) const
{
    return _services.TileMap.CellToWorld(cellPosition);
}

void GameController::Init(Grid& /*grid*/)
{
    // The grid passed in is not used: the redraw reads the board from the services.
    UpdateView();
}

} // namespace Hearthly::Merge
