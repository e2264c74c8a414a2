/*
 * Drives the game controller through pointer events, as a player's finger would, and checks what
 * happens to the board, the views, the selection, the coins and the storehouse. The fixture joins
 * a real board, camera, input and view pools with small fakes for the storehouse, tutorial, tasks,
 * windows, save and camera movement. A touch goes from cell to screen point to the input object,
 * which the controller listens to. A press selects or picks up, a move drags, and a release drops
 * or, on an item already selected, acts. Waits move only when a test advances the run loop.
 */
#include "CameraController/ICameraController.h"
#include "CellUnlockingSystem/CellUnlockingSystem.h"
#include "Config/CellUnlockConfig.h"
#include "GameController/AbstractItemView.h"
#include "GameController/CharacterView.h"
#include "GameController/DragImage.h"
#include "GameController/GameController.h"
#include "PotsModel/PotsModel.h"
#include "GameController/ITasksGate.h"
#include "GameController/ITutorialGate.h"
#include "GameController/IUiWindows.h"
#include "GameController/ItemViewPool.h"
#include "GameController/ISaveGate.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameModel/Chest.h"
#include "GameModel/Destroyable.h"
#include "GameModel/ICellLocker.h"
#include "GameModel/IMergable.h"
#include "GameModel/ISelectable.h"
#include "GameModel/IStorehouseItem.h"
#include "GameModel/IWorkshop.h"
#include "GameModel/Workshop.h"
#include "Platform/OrthoCamera.h"
#include "Platform/Tween/Tweener.h"
#include "SelectionManager/SelectionManager.h"
#include "Storehouse/IStorehouse.h"
#include "UserInput/UiCanvasTouchUserInput.h"

#include "Support/GameModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <coroutine>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

using Platform::CellPosition;
using Platform::PointerEvent;
using Platform::PointerPhase;
using Platform::Vector2;

// Keeps whatever reports itself as collected. It listens to the factory that makes storehouse
// attributes and then to each attribute made, so items created before this object would never
// reach it. The fixture builds it before any test places an item.
class FakeStorehouse final : public IStorehouse
{
public:
    explicit FakeStorehouse(StorehouseItem::Factory& factory)
    {
        _created = factory.CollectableResourceCreated.Subscribe([this](const std::shared_ptr<IStorehouseItem>& attribute) {
            // The connections are kept for as long as this object lives, because both handlers
            // capture it by pointer and must not be called afterwards.
            _collected.push_back(attribute->CollectedToStore().Subscribe([this](IStorehouseItem& item, bool) {
                // An attribute without a parent item is skipped. Otherwise the item's shared owner
                // is fetched from the item itself, so the storehouse keeps it alive after it
                // leaves the board.
                if (auto* parent = item.ParentCellItem())
                {
                    AddResource(parent->shared_from_this());
                }
            }));
        });
    }

    const ItemList& Resources() const override { return _items; }
    // Storing raises none of the events below and does not lower FreeSlots, so the controller's
    // behaviour here rests on the item list and the slot count a test has set.
    void AddResource(std::shared_ptr<ICellItem> resource) override { _items.push_back(std::move(resource)); }
    void RemoveResource(const std::shared_ptr<ICellItem>& item) override { std::erase(_items, item); }
    int32_t GetResourcesCnt(ItemId, int32_t) const override { return 0; }
    ItemList GetResources(ItemId, int32_t) const override { return {}; }
    bool IsSkipped() const override { return true; }
    void SetIsSkipped(bool) override {}
    void Update() override {}
    int32_t AvailableSlotsCount() const override { return 5; }
    int32_t FreeSlotsCount() const override { return FreeSlots; }
    Platform::Event<>& Changed() override { return _changed; }
    Platform::Event<std::shared_ptr<ICellItem>>& ItemAdded() override { return _itemAdded; }
    Platform::Event<std::shared_ptr<ICellItem>>& ItemRemoved() override { return _itemRemoved; }
    Platform::Event<>& SlotUnlocked() override { return _slotUnlocked; }

    // Set by the tests and not derived from the stored items: 0 makes the storehouse full,
    // whatever it holds.
    int32_t FreeSlots = 5;

private:
    ItemList _items;
    Platform::ScopedConnection _created;
    std::vector<Platform::ScopedConnection> _collected;
    Platform::Event<> _changed;
    Platform::Event<std::shared_ptr<ICellItem>> _itemAdded;
    Platform::Event<std::shared_ptr<ICellItem>> _itemRemoved;
    Platform::Event<> _slotUnlocked;
};

// Lets everything through except the one item in Hidden; with Hidden null, no item's address
// matches and all pass. Changing Hidden or Current tells nobody, so a test that wants a redraw
// must raise Changed itself.
class FakeTutorial final : public ITutorialGate
{
public:
    bool ProcessPointerDown(const ICellItem& item) override { return &item != Hidden; }
    bool ProcessPointerUp(const ICellItem& item) override { return &item != Hidden; }
    // Points into the optional, so the pointer is good only until a test replaces or resets
    // Current.
    const Step* CurrentTutorialTask() const override { return Current ? &*Current : nullptr; }
    bool IsActive() const override { return Current.has_value(); }
    bool IsElementActiveInTutorialStep(const ICellItem& item) const override { return &item != Hidden; }
    Platform::Event<>& Changed() override { return _changed; }

    const ICellItem* Hidden = nullptr;
    std::optional<Step> Current;

private:
    Platform::Event<> _changed;
};

// Two plain answers about tasks; either one being true keeps a merge's product from being
// selected.
struct FakeTasks final : ITasksGate
{
    bool HasReadyTask() const override { return ReadyTask; }
    bool LastCompletedTaskDontSelect() const override { return DontSelect; }
    bool ReadyTask = false;
    bool DontSelect = false;
};

// Counts the requests for the recipes window. The storage counts as shown unless a test hides it,
// since a second tap stores items only then.
struct FakeWindows final : IUiWindows
{
    void ShowRecipesWindow() override { ++RecipesShown; }
    bool IsStorageShown() const override { return StorageShown; }
    int RecipesShown = 0;
    bool StorageShown = true;
};

// Without a saved board the level is built from the tile maps; with one, the start-up waits for it
// until Loaded() is called.
class FakeSave final : public ISaveGate
{
public:
    bool IsEmpty() const override { return !HasSave; }
    // A coroutine that stops here until the test calls Loaded(), which leaves the controller in
    // the middle of its start-up for as long as the test likes. If Loaded() came first, it would
    // run straight through.
    Platform::Task<bool> LoadFromSave() override
    {
        co_await _loaded;
        co_return true;
    }
    void Init() override { ++InitCalls; }
    // Only calls that ask for the energy to be updated are counted, so a plain load of the
    // player's data leaves the number alone.
    void LoadPlayerInfoFromSave(bool needToUpdateEnergy) override { EnergyCatchUps += needToUpdateEnergy ? 1 : 0; }
    void Loaded() { _loaded.Complete(); }

    bool HasSave = false;
    int InitCalls = 0;
    int EnergyCatchUps = 0;

private:
    // Resumes its waiter when completed.
    struct Signal
    {
        // Room for one waiter: a second coroutine awaiting the same signal would overwrite the
        // first one's handle.
        std::coroutine_handle<> Waiter;
        bool Done = false;
        bool await_ready() const { return Done; }
        void await_suspend(std::coroutine_handle<> waiter) { Waiter = waiter; }
        void await_resume() const {}
        void Complete()
        {
            Done = true;
            // The handle is taken out before resuming, so completing twice cannot resume a
            // coroutine that has already gone on. Resuming runs the rest of the start-up inside
            // this call, which is why a test may check the result directly after Loaded().
            if (auto waiter = std::exchange(Waiter, {}))
            {
                waiter.resume();
            }
        }
    };
    Signal _loaded;
};

// Records each switch of the automatic scrolling in order, so a test can compare the whole
// sequence and not just the last state.
struct FakeCamera final : ICameraController
{
    void EnableAutoDrag(bool isEnabled) override { AutoDrag.push_back(isEnabled); }
    void Dispose() override {}
    std::vector<bool> AutoDrag;
};

// A 4 x 3 board filling a 400 x 300 viewport: one cell is 100 pixels.
class GameControllerTest : public ::testing::Test
{
public:
    GameControllerTest() : GameControllerTest(true) {}

    // Passing false leaves the controller unstarted, so a derived fixture can lay out tile maps or
    // a save first. The board's cells exist in both cases.
    explicit GameControllerTest(bool start)
    {
        World.AddCells(4, 3);
        UnlockConfig._startPrice = 5;
        // No coins and 10 energy is the common start; a test about prices or energy sets its own
        // amounts.
        World.Stats.SetCoins(0);
        World.SetEnergy(10.0f);
        if (start)
        {
            Controller.Start();
        }
    }

    // Runs before the members go, while everything the controller refers to still exists. One test
    // has already called Destroy() itself, so a second call must do no harm.
    ~GameControllerTest() override { Controller.Destroy(); }

    // The offset is in cells from the cell's centre: at 100 pixels a cell, 0.3 is 30 pixels.
    // Positions outside the board work too and give points off the board.
    Vector2 ScreenOf(CellPosition cell, Vector2 offset = {}) const
    {
        auto world = World.TileMap.CellToWorld(cell);
        world.x += offset.x;
        world.y += offset.y;
        return Camera.WorldToScreen(world);
    }

    // Builds the whole event the input expects. The delta is counted from the same finger's last
    // position, kept by id so that two fingers do not mix. A finger's first event counts from a
    // default position.
    void Pointer(PointerPhase phase, Vector2 position, int id = 0)
    {
        PointerEvent event;
        event.Phase = phase;
        event.Device = Platform::PointerDevice::Touch;
        event.PointerId = id;
        event.Pressed = phase != PointerPhase::Up;
        event.Position = position;
        event.Delta = position - _last[id];
        _last[id] = position;
        Input.Feed(event);
    }
    void Down(CellPosition cell, int id = 0) { Pointer(PointerPhase::Down, ScreenOf(cell), id); }
    void Move(CellPosition cell, int id = 0) { Pointer(PointerPhase::Move, ScreenOf(cell), id); }
    void Up(CellPosition cell, int id = 0) { Pointer(PointerPhase::Up, ScreenOf(cell), id); }
    // No move between press and release. On an unselected item this selects it; on the selected
    // one it acts on it.
    void Tap(CellPosition cell)
    {
        Down(cell);
        Up(cell);
    }
    // One move straight to the target, so the cells in between are never entered and nothing is
    // tried on them.
    void DragTo(CellPosition from, CellPosition to)
    {
        Down(from);
        Move(to);
        Up(to);
    }

    std::shared_ptr<ICellItem> ItemAt(CellPosition cell) const { return World.CellAt(cell)->CellItem(); }
    // The selection holds the item through another interface, so the item is cast to that
    // interface before the addresses are compared. A null item is never selected, even when the
    // selection is empty and both sides would be null.
    bool IsSelected(const std::shared_ptr<ICellItem>& item) const
    {
        return item != nullptr && Selection.SelectedItem().get() == dynamic_cast<ISelectable*>(item.get());
    }
    int BusyCellsCount() const
    {
        int count = 0;
        for (const auto& cell : World.Board.Cells())
        {
            count += cell->IsBusy() ? 1 : 0;
        }
        return count;
    }
    // The log becomes a workshop before it is placed, so the controller's first view of the cell
    // is already a workshop's.
    std::shared_ptr<CellItem> PlaceWorkshop(CellPosition cell)
    {
        auto item = World.Factories.CellItems.Create();
        item->Init(ItemId::Log);
        item->ConvertToWorkshop();
        World.Place(cell, item);
        return item;
    }

    // First among the members, since nearly all those below are built from its parts; it is also
    // destroyed after them.
    Testing::GameModelWorld World;
    // Looks at (2, 1.5), the middle of the 4 x 3 board. A half height of 1.5 shows 3 cells over
    // 300 pixels.
    Platform::OrthoCamera Camera{400, 300, 1.5f, {2.0f, 1.5f, -10.0f}};
    Platform::Tweener Tweener;
    SpritesConfigAggregator Sprites{World.Pack().Game, World.Pack().Chests, World.Pack().RemoveTypes};
    ItemViewPool Views{Sprites, World.Pack().Game, Tweener};
    ObstacleProgress::Pool ProgressPool;
    TimerUi::Pool TimerPool;
    WorkshopBubbleUi::Pool BubblePool{Sprites, World.Pack().Game};
    DragImage Drag;
    UiCanvasTouchUserInput Input;
    SelectionManager Selection;
    Config::CellUnlockConfig UnlockConfig;
    CellUnlockingSystem CellsUnlocking{UnlockConfig};
    FakeStorehouse Storehouse{World.Factories.StorehouseItems};
    FakeTutorial Tutorial;
    FakeTasks Tasks;
    FakeWindows Windows;
    FakeSave Save;
    FakeCamera CameraController;
    CharacterView Sheriff{ItemId::Sheriff, Sprites, {1.5f, -2.0f, 0.0f}};
    PotsModel Pots;
    // Built after the objects handed to it and so destroyed before them.
    GameController Controller{GameController::Services{
        .Board = World.Board,
        .CellItems = World.Factories.CellItems,
        .UserInput = Input,
        .Selection = Selection,
        .MainCamera = Camera,
        .TileMap = World.TileMap,
        .PlayerInfo = World.Info(),
        .CellsUnlocking = CellsUnlocking,
        .Storehouse = Storehouse,
        .GameMessages = World.GameMessageService,
        .Localisation = World.Pack().Texts,
        .Config = World.Pack().Game,
        .ChestsConfig = World.Pack().Chests,
        .SpritesConfig = Sprites,
        .ItemViews = Views,
        .ObstacleProgressPool = ProgressPool,
        .TimerUiPool = TimerPool,
        .WorkshopBubblePool = BubblePool,
        .Drag = Drag,
        .Loop = World.Loop,
        .Log = World.Log,
        .Tutorial = Tutorial,
        .Tasks = Tasks,
        .Windows = Windows,
        .Save = Save,
        .CameraController = &CameraController,
        .Characters = {&Sheriff},
        .CloudLevelTiles = {"Cloud1", "Cloud2"},
        .Pots = &Pots,
        .Values = &World.Pack().Values,
    }};

private:
    std::map<int, Vector2> _last;
};

// Leaves the controller unstarted and draws a small level into the tile maps, so each test decides
// when and how start-up happens. The two start-up events are written down in the order they
// arrive.
class GameControllerStartUpTest : public GameControllerTest
{
public:
    GameControllerStartUpTest() : GameControllerTest(false)
    {
        _connections += World.Board.Initialized().Subscribe([this] { Events.push_back("grid initialized"); });
        _connections += Controller.LoadingCompleted().Subscribe([this] { Events.push_back("loading completed"); });
        // The level: a log on (0, 0), a locked cell on (1, 0) hiding a stone, a cloud on (2, 0).
        for (int x = 0; x < 4; ++x)
        {
            // Only the bottom row gets ground tiles; the cells themselves already come from the
            // base fixture.
            World.TileMap.SetTile("level", {x, 0, 0}, "Grass");
        }
        World.TileMap.SetTile("interactive", {0, 0, 0}, "Log1");
        World.TileMap.SetTile("interactive", {1, 0, 0}, "Stone2");
        World.TileMap.SetTile("locked", {1, 0, 0}, "Locker");
        World.TileMap.SetTile("clouds", {2, 0, 0}, "Cloud2");
        // Off the board: not a grid cell, so its tile stays.
        World.TileMap.SetTile("interactive", {9, 9, 0}, "Log1");
    }

    std::vector<std::string> Events;

private:
    Platform::Subscriptions _connections;
};

TEST_F(GameControllerStartUpTest, BuildsTheBoardFromTheTileMapsThenDrawsIt)
{
    Controller.Start();

    EXPECT_EQ(Events, (std::vector<std::string>{"grid initialized", "loading completed"}));
    EXPECT_EQ(Save.InitCalls, 1);
    ASSERT_NE(ItemAt({0, 0, 0}), nullptr);
    EXPECT_EQ(ItemAt({0, 0, 0})->Id(), ItemId::Log);
    EXPECT_EQ(ItemAt({1, 0, 0})->Id(), ItemId::LockedCellMarker);
    EXPECT_TRUE(World.CellAt({1, 0, 0})->IsLocked());
    // Cloud2 is the second of the cloud tiles given to the controller, and its cell opens at level
    // 2.
    EXPECT_EQ(World.CellAt({2, 0, 0})->OpenLevel(), 2);
    // The items are drawn by views now: their tiles are gone, the locked layer is hidden.
    EXPECT_FALSE(World.TileMap.HasTile("interactive", {0, 0, 0}));
    EXPECT_FALSE(World.TileMap.HasTile("interactive", {1, 0, 0}));
    EXPECT_TRUE(World.TileMap.HasTile("interactive", {9, 9, 0}));
    EXPECT_FALSE(World.TileMap.IsLayerVisible("locked"));
    // One view for the log and one for the lock marker. The stone waits inside the marker and the
    // cloud cell is empty, so neither has a view.
    EXPECT_EQ(Controller.SpawnedViewsCount(), 2u);
}

TEST_F(GameControllerStartUpTest, TheBoardsListenersHearOfTheImportedLevelOnce)
{
    int changes = 0;
    // Subscribed before Start, so the count covers the import itself. Three cells change in it,
    // yet listeners are told once, when the level is complete.
    Platform::ScopedConnection counted = World.Board.StateChanged().Subscribe([&] { ++changes; });
    Controller.Start();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Controller.SpawnedViewsCount(), 2u);

    // Afterwards every change is told at once again, and shows at once.
    World.Place({3, 0, 0}, ItemId::Log, 1);
    EXPECT_GT(changes, 1);
    EXPECT_NE(Controller.GetView(*World.CellAt({3, 0, 0})), nullptr);
}

TEST_F(GameControllerStartUpTest, PressesDuringARestoreFindNoBoardAndTheStartUpGoesOn)
{
    Save.HasSave = true;
    // With a save present, Start stops inside LoadFromSave. Until Loaded() there are no cells, so
    // the presses below must cope with finding none.
    World.Board.Clear(); // a restore starts from an empty board
    Controller.Start();
    EXPECT_FALSE(Controller.IsLoaded());
    Tap({0, 0, 0});
    DragTo({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(World.Board.CellsCount(), 0u);
    EXPECT_EQ(Selection.SelectedItem(), nullptr);

    // Plays the part of the restore by putting a saved item on the board while the start-up still
    // waits.
    World.Place({0, 0, 0}, ItemId::Log, 1);
    Save.Loaded();
    EXPECT_TRUE(Controller.IsLoaded());
    EXPECT_EQ(Save.InitCalls, 1);
    // The order is the same as for a new level, and each event came once although presses arrived
    // in between.
    EXPECT_EQ(Events, (std::vector<std::string>{"grid initialized", "loading completed"}));
    EXPECT_NE(Controller.GetView(*World.CellAt({0, 0, 0})), nullptr);
}

TEST_F(GameControllerTest, StartUpPlacesTheCharactersAndFocusCatchesUpTheCounters)
{
    EXPECT_TRUE(Controller.IsLoaded());
    EXPECT_EQ(World.Board.GetCharacterPosition(ItemId::Sheriff), (Platform::Vector3{1.5f, -2.0f, 0.0f}));
    // Losing the focus asks for nothing and regaining it asks for one energy catch-up. The count
    // runs from construction, so the 1 also shows that start-up asked for none.
    Controller.OnApplicationFocus(false);
    Controller.OnApplicationFocus(true);
    EXPECT_EQ(Save.EnergyCatchUps, 1);
    // A character without a view stands at the origin.
    EXPECT_EQ(Controller.GetCharacterPosition(ItemId::Cow), Platform::Vector3{});
    // Asking the controller also leaves the position on the board, so the character is known there
    // afterwards.
    EXPECT_TRUE(World.Board.HasCharacterPosition(ItemId::Cow));
}

TEST_F(GameControllerTest, TapSelectsEvenWhenThePointerMovedWithinTheCell)
{
    const auto log = World.Place({1, 1, 0}, ItemId::Log, 1);
    Down({1, 1, 0});
    // 30 pixels each way from the centre, while the cell's edge is 50 pixels away. The press stays
    // in its cell and is still a tap, not a drag.
    Pointer(PointerPhase::Move, ScreenOf({1, 1, 0}, {0.3f, -0.3f}));
    Pointer(PointerPhase::Up, ScreenOf({1, 1, 0}, {0.3f, -0.3f}));

    EXPECT_TRUE(IsSelected(log));
    EXPECT_EQ(ItemAt({1, 1, 0}), log);
    EXPECT_FALSE(Drag.IsVisible());
    // The frame is drawn on the selected cell only.
    EXPECT_EQ(World.TileMap.GetTile(GameController::SelectionLayer, {1, 1, 0}), World.Pack().Game.SelectionSprite());
    EXPECT_EQ(World.TileMap.Tiles(GameController::SelectionLayer).size(), 1u);

    // Pressing an empty open cell drops the selection and its frame.
    Tap({3, 2, 0});
    EXPECT_EQ(Selection.SelectedItem(), nullptr);
    EXPECT_TRUE(World.TileMap.Tiles(GameController::SelectionLayer).empty());
}

TEST_F(GameControllerTest, PressingADraggableItemShowsItsPictureUnderTheFingerAndEmptiesItsView)
{
    const auto log = World.Place({0, 0, 0}, ItemId::Log, 2);
    // The view is fetched before the press; the checks below then follow what happens to this same
    // view while its item is held.
    IItemView* view = Controller.GetView(*World.CellAt({0, 0, 0}));
    ASSERT_NE(view, nullptr);
    const std::string sprite = view->GetSprite();
    ASSERT_FALSE(sprite.empty());

    Down({0, 0, 0});
    EXPECT_TRUE(Drag.IsVisible());
    EXPECT_EQ(Drag.Sprite(), sprite);
    EXPECT_EQ(view->CellItem(), nullptr);
    EXPECT_TRUE(Controller.IsHoldingItem());

    Move({2, 1, 0});
    EXPECT_FLOAT_EQ(Drag.Position().x, ScreenOf({2, 1, 0}).x);
    EXPECT_FLOAT_EQ(Drag.Position().y, ScreenOf({2, 1, 0}).y);
    // The redraw on entering a cell refills the held cell's view; it is emptied again.
    EXPECT_EQ(Controller.GetView(*World.CellAt({0, 0, 0}))->CellItem(), nullptr);

    // Released over the cell it came from, so the item goes back into its view and nothing on the
    // board has changed.
    Up({0, 0, 0});
    EXPECT_FALSE(Drag.IsVisible());
    EXPECT_EQ(Controller.GetView(*World.CellAt({0, 0, 0}))->CellItem(), log);
    EXPECT_FALSE(Controller.IsHoldingItem());
}

// Setup places an item on (0, 0) and returns it; Check gets that same pointer after the second
// tap, even if the item has left the board by then.
struct ActivationCase
{
    const char* Name;
    std::function<std::shared_ptr<ICellItem>(GameControllerTest&)> Setup;
    std::function<void(GameControllerTest&, const std::shared_ptr<ICellItem>&)> Check;
};

// GoogleTest uses this to print a case by its name. It finds the function through the type's
// namespace, so it has to stay beside the type.
void PrintTo(const ActivationCase& c, std::ostream* out)
{
    *out << c.Name;
}

// The fixture is already a GoogleTest test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class GameControllerActivationTest : public GameControllerTest, public ::testing::WithParamInterface<ActivationCase>
{
};

TEST_P(GameControllerActivationTest, SecondTapOnTheSelectedItemActsOnIt)
{
    const auto item = GetParam().Setup(*this);
    Tap({0, 0, 0});
    // Asserted before the second tap, because on an item that is not selected that tap would
    // merely select it and Check would look at the wrong thing.
    ASSERT_TRUE(IsSelected(item));
    Tap({0, 0, 0});
    GetParam().Check(*this, item);
}

// The last argument names the cases in the test list. GoogleTest wants such names unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Attributes, GameControllerActivationTest,
    ::testing::Values(
        ActivationCase{"ObstacleStepWithEnergyEqualToItsPrice",
                       [](GameControllerTest& t) {
                           // A step on this obstacle costs 2 energy. Having exactly 2 is enough;
                           // the next case has 1 and is refused.
                           t.World.SetEnergy(2.0f);
                           return std::static_pointer_cast<ICellItem>(t.World.Place({0, 0, 0}, ItemId::ObstacleWood1));
                       },
                       [](GameControllerTest& t, const std::shared_ptr<ICellItem>& item) {
                           EXPECT_EQ(item->GetAttribute<IDestroyable>()->CurrentDestroyStep(), 1);
                           EXPECT_TRUE(t.World.Messages.empty());
                       }},
        ActivationCase{"ObstacleWithoutEnoughEnergySaysSo",
                       [](GameControllerTest& t) {
                           t.World.SetEnergy(1.0f);
                           return std::static_pointer_cast<ICellItem>(t.World.Place({0, 0, 0}, ItemId::ObstacleWood1));
                       },
                       [](GameControllerTest& t, const std::shared_ptr<ICellItem>& item) {
                           EXPECT_EQ(item->GetAttribute<IDestroyable>()->CurrentDestroyStep(), 0);
                           // One message and no step taken. The obstacle stays selected, so the
                           // player can tap again once there is energy.
                           ASSERT_EQ(t.World.Messages.size(), 1u);
                           EXPECT_EQ(t.World.Messages[0].MessageSender, GameMessageSender::Energy);
                           EXPECT_TRUE(t.IsSelected(item));
                       }},
        ActivationCase{"WorkshopStartsProducing",
                       [](GameControllerTest& t) { return std::static_pointer_cast<ICellItem>(t.PlaceWorkshop({0, 0, 0})); },
                       [](GameControllerTest&, const std::shared_ptr<ICellItem>& item) {
                           EXPECT_EQ(item->GetAttribute<IWorkshop>()->State(), WorkshopStates::Producing);
                       }},
        ActivationCase{"ChestOpensAStep",
                       [](GameControllerTest& t) {
                           return std::static_pointer_cast<ICellItem>(t.World.Place({0, 0, 0}, ItemId::ChestWood, 1));
                       },
                       [](GameControllerTest& t, const std::shared_ptr<ICellItem>& item) {
                           // Emptied in one go: its four units are on their way to reserved cells.
                           EXPECT_TRUE(item->GetAttribute<Chest>()->IsOpened());
                           EXPECT_EQ(t.ItemAt({0, 0, 0}), nullptr);
                           // The item is gone from its cell at once, but the four units are still
                           // flying. Each has a cell reserved, so nothing else can take their
                           // places.
                           EXPECT_EQ(t.BusyCellsCount(), 4);
                           EXPECT_FALSE(t.IsSelected(item));
                       }},
        ActivationCase{"PlainItemGoesToTheStorehouse",
                       [](GameControllerTest& t) {
                           return std::static_pointer_cast<ICellItem>(t.World.Place({0, 0, 0}, ItemId::Log, 1));
                       },
                       [](GameControllerTest& t, const std::shared_ptr<ICellItem>& item) {
                           EXPECT_EQ(t.ItemAt({0, 0, 0}), nullptr);
                           ASSERT_EQ(t.Storehouse.Resources().size(), 1u);
                           // The very same object went to the storehouse, not a new one of the
                           // same kind.
                           EXPECT_EQ(t.Storehouse.Resources()[0], item);
                           EXPECT_FALSE(t.IsSelected(item));
                       }}),
    [](const ::testing::TestParamInfo<ActivationCase>& info) { return std::string(info.param.Name); });

TEST_F(GameControllerTest, MovingAwayAndBackSelectsAgainInsteadOfActivating)
{
    const auto log = World.Place({0, 0, 0}, ItemId::Log, 1);
    Tap({0, 0, 0});
    ASSERT_TRUE(IsSelected(log));

    Down({0, 0, 0});
    Move({1, 0, 0});
    EXPECT_FALSE(IsSelected(log)); // picking the item up deselects it
    // The finger comes back to the cell it left. Because the item was picked up on the way, the
    // release counts as a first tap; without the detour the second tap would have stored the log.
    Move({0, 0, 0});
    Up({0, 0, 0});

    EXPECT_TRUE(IsSelected(log));
    EXPECT_EQ(ItemAt({0, 0, 0}), log);
    EXPECT_TRUE(Storehouse.Resources().empty());
}

TEST_F(GameControllerTest, ASecondFingerReleasesTheFirstPressAndThePinchNeverMovesItems)
{
    const auto log = World.Place({0, 0, 0}, ItemId::Log, 1);
    const auto stone = World.Place({3, 2, 0}, ItemId::Stone, 1);
    std::vector<float> scales;
    auto connection = Input.InputScaleReceived().Subscribe([&](float delta) { scales.push_back(delta); });

    Down({0, 0, 0}, 0);
    Move({1, 0, 0}, 0);
    Down({2, 2, 0}, 1); // ends the first finger's press where it was: the log is dropped on (1, 0)
    EXPECT_EQ(ItemAt({1, 0, 0}), log);
    EXPECT_FALSE(Drag.IsVisible());

    // Both fingers are down now, so each of these two moves reports a scale and no drag. That
    // makes the two entries in the list, and the stone under the second finger is not picked up.
    Move({3, 2, 0}, 1);
    Move({0, 0, 0}, 0);
    Up({0, 0, 0}, 0);
    Up({3, 2, 0}, 1);

    EXPECT_EQ(scales.size(), 2u);
    EXPECT_EQ(ItemAt({1, 0, 0}), log);
    EXPECT_EQ(ItemAt({3, 2, 0}), stone);
    EXPECT_EQ(ItemAt({0, 0, 0}), nullptr);
    // The handler writes to a local vector while the input object outlives this test's body, so it
    // is disconnected before the vector goes.
    connection.Disconnect();
}

// The merged item is selected unless a task is ready or the last finished task asked for no
// selection; either flag alone is enough to prevent it.
struct MergeSelectionCase
{
    const char* Name;
    bool ReadyTask;
    bool DontSelect;
    bool SelectsProduct;
};

void PrintTo(const MergeSelectionCase& c, std::ostream* out)
{
    *out << c.Name;
}

class GameControllerMergeTest : public GameControllerTest, public ::testing::WithParamInterface<MergeSelectionCase>
{
};

TEST_P(GameControllerMergeTest, DropOnAnEqualItemMerges)
{
    Tasks.ReadyTask = GetParam().ReadyTask;
    Tasks.DontSelect = GetParam().DontSelect;
    World.Place({0, 0, 0}, ItemId::Log, 1);
    World.Place({1, 0, 0}, ItemId::Log, 1);
    // The third log touches the target, not the dragged one. Dragged, target and neighbour make
    // the group of three, which becomes one level 2 log on the target's cell.
    World.Place({1, 1, 0}, ItemId::Log, 1);

    DragTo({0, 0, 0}, {1, 0, 0});

    const auto merged = ItemAt({1, 0, 0});
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Id(), ItemId::Log);
    EXPECT_EQ(merged->GetAttribute<IMergable>()->Level(), 2);
    EXPECT_EQ(ItemAt({0, 0, 0}), nullptr);
    EXPECT_EQ(ItemAt({1, 1, 0}), nullptr);
    EXPECT_EQ(IsSelected(merged), GetParam().SelectsProduct);
    // The dragged log no longer exists as an item of its own, so a drag left behind here would
    // point at something that is off the board.
    EXPECT_EQ(Selection.DraggingItem(), nullptr);
    // The emptied cells lost their views; the merged item has one.
    EXPECT_EQ(Controller.SpawnedViewsCount(), 1u);
    EXPECT_EQ(Controller.GetView(*World.CellAt({1, 0, 0}))->CellItem(), merged);
}

INSTANTIATE_TEST_SUITE_P(Selection, GameControllerMergeTest,
                         ::testing::Values(MergeSelectionCase{"NoTaskReady", false, false, true},
                                           MergeSelectionCase{"TaskReady", true, false, false},
                                           MergeSelectionCase{"TutorialDontSelect", false, true, false}),
                         [](const ::testing::TestParamInfo<MergeSelectionCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST_F(GameControllerTest, DraggingOverAMergeGroupAnimatesItsOtherItemsTowardsTheTarget)
{
    World.Place({0, 0, 0}, ItemId::Log, 1);
    World.Place({1, 0, 0}, ItemId::Log, 1);
    World.Place({1, 1, 0}, ItemId::Log, 1);
    World.Place({3, 2, 0}, ItemId::Stone, 1);
    // The item interface does not tell about animations, so the test casts down to the base class
    // of the pool's views.
    auto* target = static_cast<AbstractItemView*>(Controller.GetView(*World.CellAt({1, 0, 0})));
    auto* neighbour = static_cast<AbstractItemView*>(Controller.GetView(*World.CellAt({1, 1, 0})));

    Down({0, 0, 0});
    // Hovering is enough to start the animations: the target and the neighbour would both take
    // part in the merge. Nothing is merged before the release.
    Move({1, 0, 0});
    EXPECT_TRUE(target->IsPlayingAnimation());
    EXPECT_TRUE(neighbour->IsPlayingAnimation());

    Move({3, 2, 0}); // nothing merges there: every animation stops
    EXPECT_FALSE(target->IsPlayingAnimation());
    EXPECT_FALSE(neighbour->IsPlayingAnimation());
    // Ends the press over the item's own cell, so the test leaves no item in the hand.
    Up({0, 0, 0});
}

// Held goes on (0, 0) and Target on (2, 1). RecipesShown is how often the swap must open the
// recipes window: once for two products, otherwise not at all.
struct SwapCase
{
    const char* Name;
    ItemId Held;
    ItemId Target;
    int RecipesShown;
};

void PrintTo(const SwapCase& c, std::ostream* out)
{
    *out << c.Name;
}

class GameControllerSwapTest : public GameControllerTest, public ::testing::WithParamInterface<SwapCase>
{
};

TEST_P(GameControllerSwapTest, DropOnADifferentDraggableItemSwapsThem)
{
    const auto held = World.Place({0, 0, 0}, GetParam().Held, 1);
    const auto target = World.Place({2, 1, 0}, GetParam().Target, 1);
    // The target is selected first so that the empty selection after the swap is a change made by
    // the swap, not just the starting state.
    Tap({2, 1, 0});
    ASSERT_TRUE(IsSelected(target));
    // Fetched before the drag. The swap must move this view along with its item rather than spawn
    // a new one, which would lose what is attached to it.
    IItemView* heldView = Controller.GetView(*World.CellAt({0, 0, 0}));

    DragTo({0, 0, 0}, {2, 1, 0});

    EXPECT_EQ(ItemAt({0, 0, 0}), target);
    EXPECT_EQ(ItemAt({2, 1, 0}), held);
    EXPECT_EQ(Windows.RecipesShown, GetParam().RecipesShown);
    EXPECT_EQ(Selection.SelectedItem(), nullptr);
    // The held item's view went with it to its new cell.
    EXPECT_EQ(Controller.GetView(*World.CellAt({2, 1, 0})), heldView);
    EXPECT_EQ(heldView->CellItem(), held);
    EXPECT_EQ(heldView->Transform().Position, World.TileMap.CellToWorld({2, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, GameControllerSwapTest,
                         ::testing::Values(SwapCase{"ProductsOpenTheRecipes", ItemId::Apple, ItemId::Corn, 1},
                                           SwapCase{"OtherItemsJustSwap", ItemId::Log, ItemId::Stone, 0},
                                           SwapCase{"UnequalLevelsSwap", ItemId::Log, ItemId::Coin, 0}),
                         [](const ::testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.Name); });

TEST_F(GameControllerTest, DropOnANonDraggableItemThatDoesNotMergeLeavesBoth)
{
    const auto log = World.Place({0, 0, 0}, ItemId::Log, 1);
    const auto bush = World.Place({1, 0, 0}, ItemId::ObstacleWood1);
    std::vector<std::pair<CellPosition, std::string>> refused;
    Platform::ScopedConnection listening = Controller.DropRefused().Subscribe(
        [&refused](CellPosition cell, std::string_view key) { refused.emplace_back(cell, std::string(key)); });
    DragTo({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(ItemAt({0, 0, 0}), log);
    EXPECT_EQ(ItemAt({1, 0, 0}), bush);
    EXPECT_EQ(Controller.GetView(*World.CellAt({0, 0, 0}))->CellItem(), log);
    // The player is told why nothing happened, over the cell it was dropped on.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].first, (CellPosition{1, 0, 0}));
    EXPECT_EQ(refused[0].second, GameController::FixedNoteKey);

    // Into the fog: the same, with its own reason; a plain swap says nothing.
    World.Place({2, 0, 0}, ItemId::Log, 2);
    // Open level 3 is above the player's level, so the cell counts as fog. The log there has level
    // 2 and the held one level 1; the reason given is still the fog.
    World.CellAt({2, 0, 0})->SetOpenLevel(3);
    DragTo({0, 0, 0}, {2, 0, 0});
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[1].second, GameController::FogNoteKey);
    // Two draggable items of different kinds simply change places. Something did happen, so the
    // number of refusals stays at two.
    World.Place({3, 0, 0}, ItemId::Stone, 1);
    DragTo({0, 0, 0}, {3, 0, 0});
    EXPECT_EQ(refused.size(), 2u);
}

// Prepare puts the target cell into its state before the drag starts; Moves says whether the log
// ends up there or goes back.
struct EmptyCellCase
{
    const char* Name;
    std::function<void(Cell&)> Prepare;
    bool Moves;
};

void PrintTo(const EmptyCellCase& c, std::ostream* out)
{
    *out << c.Name;
}

class GameControllerEmptyCellTest : public GameControllerTest, public ::testing::WithParamInterface<EmptyCellCase>
{
};

TEST_P(GameControllerEmptyCellTest, DropOnAnEmptyCell)
{
    const auto log = World.Place({0, 0, 0}, ItemId::Log, 1);
    // An open level of 5 closes the cell. Occupy with null reserves it without an item on the way,
    // and even so it looks empty but takes nothing.
    GetParam().Prepare(*World.CellAt({2, 2, 0}));
    DragTo({0, 0, 0}, {2, 2, 0});
    if (GetParam().Moves)
    {
        EXPECT_EQ(ItemAt({2, 2, 0}), log);
        EXPECT_EQ(ItemAt({0, 0, 0}), nullptr);
    }
    else
    {
        EXPECT_EQ(ItemAt({0, 0, 0}), log);
        EXPECT_EQ(ItemAt({2, 2, 0}), nullptr);
    }
    EXPECT_EQ(Selection.DraggingItem(), nullptr);
    EXPECT_FALSE(Controller.IsHoldingItem());
}

INSTANTIATE_TEST_SUITE_P(
    Cells, GameControllerEmptyCellTest,
    ::testing::Values(EmptyCellCase{"OpenCellTakesIt", [](Cell&) {}, true},
                      EmptyCellCase{"ClosedCellSendsItBack", [](Cell& cell) { cell.SetOpenLevel(5); }, false},
                      EmptyCellCase{"ReservedCellSendsItBack",
                                    [](Cell& cell) { cell.Occupy(nullptr); }, false}),
    [](const ::testing::TestParamInfo<EmptyCellCase>& info) { return std::string(info.param.Name); });

TEST_F(GameControllerTest, NothingMergesIntoACellTheLevelHasNotOpened)
{
    World.Place({0, 0, 0}, ItemId::Log, 1);
    World.Place({1, 0, 0}, ItemId::Log, 1);
    World.Place({1, 1, 0}, ItemId::Log, 1);
    // The same three logs that merge in DropOnAnEqualItemMerges. The open level is the one
    // difference, so it is what stops the merge.
    World.CellAt({1, 0, 0})->SetOpenLevel(3);
    DragTo({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(ItemAt({1, 0, 0})->GetAttribute<IMergable>()->Level(), 1);
    EXPECT_NE(ItemAt({0, 0, 0}), nullptr);
    EXPECT_NE(ItemAt({1, 1, 0}), nullptr);
}

TEST_F(GameControllerTest, ReleaseOffTheBoardPutsTheItemBack)
{
    const auto log = World.Place({0, 0, 0}, ItemId::Log, 1);
    Down({0, 0, 0});
    // Column 5 and row 5 lie outside the 4 x 3 board, so there is no cell under the finger, either
    // while dragging or at the release.
    Move({5, 5, 0});
    Up({5, 5, 0});
    EXPECT_EQ(ItemAt({0, 0, 0}), log);
    EXPECT_EQ(Controller.GetView(*World.CellAt({0, 0, 0}))->CellItem(), log);
    EXPECT_EQ(Selection.DraggingItem(), nullptr);
    EXPECT_FALSE(Drag.IsVisible());
}

// Stored says whether the log leaves the board, and Messages how many messages the player gets.
// Workshop comes last with a default, so the plain cases need not mention it.
struct StorageCase
{
    const char* Name;
    int32_t FreeSlots;
    bool TutorialForbids;
    bool Stored;
    size_t Messages;
    bool Workshop = false;
};

void PrintTo(const StorageCase& c, std::ostream* out)
{
    *out << c.Name;
}

class GameControllerStorageTest : public GameControllerTest, public ::testing::WithParamInterface<StorageCase>
{
};

TEST_P(GameControllerStorageTest, DropOverTheStorageButton)
{
    Storehouse.FreeSlots = GetParam().FreeSlots;
    if (GetParam().TutorialForbids)
    {
        // The flag in the step forbids storing. The list of items is left out, as this case is
        // about the button alone.
        Tutorial.Current = ITutorialGate::Step{{}, true};
    }
    const std::shared_ptr<CellItem> log = World.Place({0, 0, 0}, ItemId::Log, 1);
    if (GetParam().Workshop)
    {
        // A workshop made from a log keeps the log's dragging and storing.
        log->ConvertToWorkshop();
        ASSERT_NE(log->GetAttribute<IWorkshop>(), nullptr);
        ASSERT_NE(log->GetAttribute<IStorehouseItem>(), nullptr);
    }
    Down({0, 0, 0});
    Move({2, 1, 0});
    // Set after the log is in the hand and cleared only after the release. The release has to find
    // the flag set, or it would be an ordinary drop on the cell under the finger.
    Controller.SetIsPointerOverStorageButton(true);
    Up({2, 1, 0});
    Controller.SetIsPointerOverStorageButton(false);

    EXPECT_EQ(ItemAt({0, 0, 0}) == nullptr, GetParam().Stored);
    EXPECT_EQ(Storehouse.Resources().size(), GetParam().Stored ? 1u : 0u);
    // Holds for stored and refused items alike: a release over the button is never also a drop on
    // the cell below it.
    EXPECT_EQ(ItemAt({2, 1, 0}), nullptr);
    ASSERT_EQ(World.Messages.size(), GetParam().Messages);
    if (GetParam().Messages > 0)
    {
        // A refusal by the tutorial or for a workshop gives no message; only a full storehouse
        // does.
        EXPECT_EQ(World.Messages[0].MessageSender, GameMessageSender::Storage);
    }
    // The camera does not edge-scroll while the held item is over the button.
    EXPECT_EQ(CameraController.AutoDrag, (std::vector<bool>{false, true}));
    if (!GetParam().Stored)
    {
        EXPECT_EQ(ItemAt({0, 0, 0}), log);
        EXPECT_EQ(Controller.GetView(*World.CellAt({0, 0, 0}))->CellItem(), log);
    }
    EXPECT_EQ(Selection.DraggingItem(), nullptr);
}

// The last two cases fix the order of the checks. A workshop with room to spare stays without a
// word, but with no free slot the message comes even for a workshop, so fullness is looked at
// first.
INSTANTIATE_TEST_SUITE_P(Storehouse, GameControllerStorageTest,
                         ::testing::Values(StorageCase{"RoomStoresIt", 1, false, true, 0},
                                           StorageCase{"FullSaysSo", 0, false, false, 1},
                                           StorageCase{"TutorialStepForbidsIt", 1, true, false, 0},
                                           StorageCase{"AWorkshopStaysOnTheBoard", 1, false, false, 0, true},
                                           StorageCase{"FullSaysSoEvenForAWorkshop", 0, false, false, 1, true}),
                         [](const ::testing::TestParamInfo<StorageCase>& info) { return std::string(info.param.Name); });

struct SecondTapCase
{
    const char* Name;
    ItemId Kind;
    bool StorageShown;
    // What the second tap does: the item leaves the board, to the storage, and the experience.
    bool Leaves;
    size_t Stored;
    int32_t Xp;
};

void PrintTo(const SecondTapCase& c, std::ostream* out)
{
    *out << c.Name;
}

class GameControllerSecondTapTest : public GameControllerTest, public ::testing::WithParamInterface<SecondTapCase>
{
};

TEST_P(GameControllerSecondTapTest, ASecondTapCollectsACollectableAndStoresOnlyIntoAShownStorage)
{
    Windows.StorageShown = GetParam().StorageShown;
    Storehouse.FreeSlots = 5;
    // Read before anything happens, so the check is on the gain and does not depend on what the
    // player starts with.
    const int32_t xp = World.Info().TmpXp();
    World.Place({1, 1, 0}, GetParam().Kind, 1);
    Tap({1, 1, 0});
    // The first tap selected the item, this one acts on it. An experience star pays its one point
    // and goes nowhere near the storehouse, so a hidden storage does not matter to it; a log has
    // nowhere to go and stays.
    Tap({1, 1, 0});

    EXPECT_EQ(ItemAt({1, 1, 0}) == nullptr, GetParam().Leaves);
    EXPECT_EQ(Storehouse.Resources().size(), GetParam().Stored);
    EXPECT_EQ(World.Info().TmpXp() - xp, GetParam().Xp);
}

INSTANTIATE_TEST_SUITE_P(
    Items, GameControllerSecondTapTest,
    ::testing::Values(SecondTapCase{"XpStarIsCollected", ItemId::StarXp, true, true, 0, 1},
                      SecondTapCase{"XpStarIsCollectedWithTheStorageHidden", ItemId::StarXp, false, true, 0, 1},
                      SecondTapCase{"LogGoesToTheStorage", ItemId::Log, true, true, 1, 0},
                      SecondTapCase{"LogStaysWhileTheStorageIsHidden", ItemId::Log, false, false, 0, 0}),
    [](const ::testing::TestParamInfo<SecondTapCase>& info) { return std::string(info.param.Name); });

// Adds a locked cell with an item kept under its lock. Each purchase takes two taps on the marker:
// the first selects it, the second pays.
class GameControllerUnlockTest : public GameControllerTest
{
protected:
    // A locked cell at (2, 2) whose lock marker keeps a level-3 log.
    std::shared_ptr<ICellItem> LockCell()
    {
        Cell* cell = World.CellAt({2, 2, 0});
        cell->Lock();
        auto kept = World.Factories.CellItems.CreateCellItem(ItemId::Log, 3);
        auto marker = World.Factories.CellItems.Create();
        marker->Init(ItemId::LockedCellMarker);
        // The log is handed to the marker and not to the cell, because the cell already shows the
        // marker. The pointer is also returned, so a test can check that this same log appears
        // after the purchase.
        marker->MakeCellLocker()->SetLockedCellItem(kept);
        marker->InvokeCreationCompleted();
        World.Place({2, 2, 0}, marker);
        return kept;
    }
};

TEST_F(GameControllerUnlockTest, FiveCoinsBuyACellPricedFiveAndItsItemComesAfterASecond)
{
    const auto kept = LockCell();
    // Exactly the price of 5, so the purchase passes at the limit and leaves 0.
    // FourCoinsAreNotEnough checks the other side of it.
    World.Stats.SetCoins(5);
    Tap({2, 2, 0});
    Tap({2, 2, 0});

    Cell* cell = World.CellAt({2, 2, 0});
    EXPECT_FALSE(cell->IsLocked());
    EXPECT_EQ(World.Stats.Coins(), 0);
    EXPECT_EQ(CellsUnlocking.UnlockedCellsCount(), 1) << "counted at the purchase, not after the wait";
    // During the wait the cell is empty but reserved, and drawn as reserved.
    EXPECT_TRUE(cell->IsEmpty());
    // Reserved, so nothing can be dropped into the cell before the kept log arrives.
    EXPECT_TRUE(cell->IsBusy());
    EXPECT_EQ(World.TileMap.GetTile("clouds", {2, 2, 0}), Sprites.GetOccupiedCellTile());

    // The kept item must be absent at 999 ms and present at 1000 ms, which pins the wait to one
    // second.
    World.Loop.AdvanceBy(999);
    EXPECT_TRUE(cell->IsEmpty());
    World.Loop.AdvanceBy(1);
    EXPECT_EQ(cell->CellItem(), kept);
    EXPECT_FALSE(cell->IsBusy());
    EXPECT_FALSE(World.TileMap.HasTile("clouds", {2, 2, 0}));
    EXPECT_EQ(CellsUnlocking.UnlockedCellsCount(), 1);
    EXPECT_EQ(Selection.SelectedItem(), nullptr);
    EXPECT_TRUE(World.Messages.empty());
}

TEST_F(GameControllerUnlockTest, TheNeighbourBoughtDuringTheWaitCostsTheNextPrice)
{
    LockCell();
    Cell* neighbour = World.CellAt({3, 2, 0});
    neighbour->Lock();
    auto marker = World.Factories.CellItems.Create();
    marker->Init(ItemId::LockedCellMarker);
    // This marker keeps no item, so its purchase has nothing to wait for and cannot blur the
    // timing of the first.
    marker->MakeCellLocker();
    marker->InvokeCreationCompleted();
    World.Place({3, 2, 0}, marker);
    // The price has to rise from one cell to the next, otherwise paying the old price twice would
    // look the same as paying the right one.
    UnlockConfig._priceStep = 10;
    const int32_t first = CellsUnlocking.GetUnlockPrice();
    World.Stats.SetCoins(1000);
    Tap({2, 2, 0});
    Tap({2, 2, 0});
    // Read straight after the purchase, with the first cell's wait still running. The price
    // depends on the count of unlocked cells, so counting late would sell the neighbour at the old
    // price.
    const int32_t second = CellsUnlocking.GetUnlockPrice();
    EXPECT_GT(second, first);
    // 300 ms into the first cell's one-second wait.
    World.Loop.AdvanceBy(300);
    Tap({3, 2, 0});
    Tap({3, 2, 0});
    EXPECT_FALSE(neighbour->IsLocked());
    EXPECT_EQ(World.Stats.Coins(), 1000 - first - second);
    World.Loop.AdvanceBy(2000);
    EXPECT_EQ(CellsUnlocking.UnlockedCellsCount(), 2);
    EXPECT_EQ(World.Stats.Coins(), 1000 - first - second) << "nothing more is taken after the wait";
}

TEST_F(GameControllerUnlockTest, FourCoinsAreNotEnough)
{
    LockCell();
    World.Stats.SetCoins(4);
    Tap({2, 2, 0});
    Tap({2, 2, 0});
    World.Loop.AdvanceBy(2000);

    EXPECT_TRUE(World.CellAt({2, 2, 0})->IsLocked());
    EXPECT_EQ(ItemAt({2, 2, 0})->Id(), ItemId::LockedCellMarker);
    EXPECT_EQ(World.Stats.Coins(), 4);
    ASSERT_EQ(World.Messages.size(), 1u);
    // Nothing is taken and the marker stays selected, so after earning a coin a single tap buys
    // the cell.
    EXPECT_EQ(World.Messages[0].MessageSender, GameMessageSender::Coins);
    EXPECT_TRUE(IsSelected(ItemAt({2, 2, 0})));
}

TEST_F(GameControllerUnlockTest, AnItemDroppedDuringTheWaitIsNeverReplaced)
{
    const auto kept = LockCell();
    const auto log = World.Place({0, 0, 0}, ItemId::Log, 1);
    World.Stats.SetCoins(5);
    Tap({2, 2, 0});
    Tap({2, 2, 0});

    World.Loop.AdvanceBy(500);
    // Halfway through the wait the cell is empty to look at but reserved, so the log returns to
    // (0, 0). Had it been accepted, the kept item would arrive 500 ms later on an occupied cell.
    DragTo({0, 0, 0}, {2, 2, 0});
    World.Loop.AdvanceBy(500);

    EXPECT_EQ(ItemAt({2, 2, 0}), kept);
    EXPECT_EQ(ItemAt({0, 0, 0}), log);
}

TEST_F(GameControllerTest, AnEmptyLockedCellCanBeBoughtToo)
{
    Cell* cell = World.CellAt({1, 2, 0});
    cell->Lock();
    auto marker = World.Factories.CellItems.Create();
    marker->Init(ItemId::LockedCellMarker);
    marker->MakeCellLocker();
    World.Place({1, 2, 0}, marker);
    World.Stats.SetCoins(7);

    Tap({1, 2, 0});
    Tap({1, 2, 0});

    EXPECT_FALSE(cell->IsLocked());
    EXPECT_TRUE(cell->IsEmpty());
    // With nothing kept under the lock there is no wait: the cell is free as soon as it is paid
    // for, and 7 coins less the price of 5 leave 2.
    EXPECT_FALSE(cell->IsBusy());
    EXPECT_EQ(World.Stats.Coins(), 2);
    EXPECT_EQ(CellsUnlocking.UnlockedCellsCount(), 1);
}

TEST_F(GameControllerTest, ATutorialThatHidesAnItemIgnoresItsPressAndRelease)
{
    const auto log = World.Place({0, 0, 0}, ItemId::Log, 1);
    // Set after the log exists, since the fake compares addresses. Both the drag and the tap below
    // must leave no trace, not even a selection.
    Tutorial.Hidden = log.get();
    DragTo({0, 0, 0}, {1, 0, 0});
    Tap({0, 0, 0});
    EXPECT_EQ(ItemAt({0, 0, 0}), log);
    EXPECT_EQ(Selection.SelectedItem(), nullptr);
    EXPECT_FALSE(Drag.IsVisible());
}

TEST_F(GameControllerTest, ItemsOutsideTheTutorialStepAreSeeThroughUntilTheStepEnds)
{
    const auto log = World.Place({0, 0, 0}, ItemId::Log, 1);
    const auto stone = World.Place({1, 0, 0}, ItemId::Stone, 1);
    Tutorial.Hidden = log.get();
    Tutorial.Current = ITutorialGate::Step{{{ItemId::Stone, 1}}, false};
    // The fake does not announce its own changes, and the views' transparency is redrawn when the
    // tutorial says it has changed.
    Tutorial.Changed().Raise();
    const auto alphaAt = [&](Platform::CellPosition p) { return Controller.GetView(*World.CellAt(p))->Transform().Alpha; };
    EXPECT_LT(alphaAt({0, 0, 0}), 1.0f);
    EXPECT_EQ(alphaAt({1, 0, 0}), 1.0f);

    // The step is over: every item is drawn opaque again.
    Tutorial.Current.reset();
    Tutorial.Changed().Raise();
    EXPECT_EQ(alphaAt({0, 0, 0}), 1.0f);
    (void)stone;
}

TEST_F(GameControllerTest, ActivationOutsideTheCurrentTutorialStepDoesNothing)
{
    const auto log = World.Place({0, 0, 0}, ItemId::Log, 1);
    Tap({0, 0, 0});
    // The step asks for a level 2 log and this one has level 1, so the matching kind is not
    // enough. No Changed is raised: the step is read at the moment of the tap.
    Tutorial.Current = ITutorialGate::Step{{{ItemId::Log, 2}}, false};
    Tap({0, 0, 0});
    EXPECT_EQ(ItemAt({0, 0, 0}), log);
    EXPECT_TRUE(Storehouse.Resources().empty());

    Tutorial.Current = ITutorialGate::Step{{{ItemId::Log, 1}}, false};
    // The log is still selected from the first tap, so with a matching step one tap is enough to
    // store it.
    Tap({0, 0, 0});
    EXPECT_EQ(ItemAt({0, 0, 0}), nullptr);
}

TEST_F(GameControllerTest, BadPointerInputNeverChangesTheBoard)
{
    const auto log = World.Place({0, 0, 0}, ItemId::Log, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    // A point far off the screen, the largest floats, and a NaN in each coordinate in turn. NaN
    // compares false with everything, so range checks alone may let it through, and it must not
    // become a cell index.
    const Vector2 points[] = {{-5000.0f, -5000.0f}, {huge, -huge}, {nan, 10.0f}, {10.0f, nan}};
    for (const Vector2& point : points)
    {
        Pointer(PointerPhase::Down, point);
        Pointer(PointerPhase::Move, point);
        Pointer(PointerPhase::Up, point);
    }
    // A release of a finger that never went down, and a closed cell's item.
    Pointer(PointerPhase::Up, ScreenOf({0, 0, 0}), 3);
    // From here the cell is closed to the player, so the item on it cannot be picked up and the
    // drag does nothing.
    World.CellAt({0, 0, 0})->SetOpenLevel(9);
    DragTo({0, 0, 0}, {1, 0, 0});

    EXPECT_EQ(ItemAt({0, 0, 0}), log);
    EXPECT_EQ(Selection.SelectedItem(), nullptr);
    EXPECT_FALSE(Controller.IsHoldingItem());
}

TEST_F(GameControllerTest, RedrawKeepsReservedMarkersInStepWithTheCells)
{
    Cell* cell = World.CellAt({3, 0, 0});
    // The log is still on its way: the cell is reserved and drawn with the reserved tile. Once it
    // lands, the same redraw cycle removes the tile and gives the item a view.
    cell->Occupy(World.Factories.CellItems.CreateCellItem(ItemId::Log, 1));
    EXPECT_EQ(World.TileMap.GetTile("clouds", {3, 0, 0}), Sprites.GetOccupiedCellTile());
    World.LandFlyingItems();
    EXPECT_FALSE(World.TileMap.HasTile("clouds", {3, 0, 0}));
    EXPECT_NE(Controller.GetView(*cell), nullptr);
}

TEST_F(GameControllerTest, AnObstacleGetsItsProgressBarAtTheRedrawAfterItsFirstStep)
{
    const auto bush = World.Place({0, 0, 0}, ItemId::ObstacleWood1);
    IItemView* view = Controller.GetView(*World.CellAt({0, 0, 0}));
    // Redraws by hand with no step taken yet; an untouched obstacle shows no bar.
    World.Board.OnStateChanged();
    EXPECT_EQ(view->GetObstacleProgress(), nullptr);

    World.SetEnergy(5.0f);
    Tap({0, 0, 0});
    Tap({0, 0, 0});
    ASSERT_EQ(bush->GetAttribute<IDestroyable>()->CurrentDestroyStep(), 1);
    // The bar is attached while the board is redrawn and not by the tap, so the test redraws again
    // before looking.
    World.Board.OnStateChanged();
    ASSERT_NE(view->GetObstacleProgress(), nullptr);
    EXPECT_FLOAT_EQ(view->GetObstacleProgress()->LocalScale, GameController::AttachmentScale);
}

TEST_F(GameControllerTest, AWorkshopThatStartsProducingLosesItsBubbleAndKeepsItsTimer)
{
    const auto workshop = PlaceWorkshop({0, 0, 0});
    // The animated views mark the items they show; the static views do not yet.
    workshop->SetIsVisible(true);
    World.Board.OnStateChanged();
    IItemView* view = Controller.GetView(*World.CellAt({0, 0, 0}));
    ASSERT_NE(view->GetWorkshopBubble(), nullptr);
    ASSERT_NE(view->GetTimerUi(), nullptr);

    // Taps the workshop directly and not through the pointer, so nothing is selected and the
    // redraw that follows is the one the test asks for.
    workshop->GetAttribute<IWorkshop>()->ProcessTap();
    ASSERT_EQ(workshop->GetAttribute<IWorkshop>()->State(), WorkshopStates::Producing);
    World.Board.OnStateChanged();
    EXPECT_EQ(view->GetWorkshopBubble(), nullptr);
    EXPECT_NE(view->GetTimerUi(), nullptr);
    // The bubble went back to its pool; taking it off the view without returning it would leave it
    // counted as spawned.
    EXPECT_EQ(BubblePool.SpawnedCount(), 0u);
}

TEST_F(GameControllerTest, APotsTimerCountsDownTheFirstPotAndComesWithIt)
{
    World.Place({0, 0, 0}, ItemId::Pot)->MakePot();
    World.Board.OnStateChanged();
    IItemView* view = Controller.GetView(*World.CellAt({0, 0, 0}));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTimerUi(), nullptr) << "no pot yet: nothing to count";

    Pot::State cooking;
    cooking.IsCooking = true;
    // 75 seconds are one minute and 15 seconds, shown as 01:15.
    cooking.RemainUpgradeTime = 75;
    Pots.SetPots({std::make_shared<Pot>(World.Loop, World.Clock, cooking)});
    World.Board.OnStateChanged();
    ASSERT_NE(view->GetTimerUi(), nullptr);
    // The text is worked out on a refresh, so the test asks for one before reading it.
    view->GetTimerUi()->Refresh();
    EXPECT_TRUE(view->GetTimerUi()->IsLabelShown());
    EXPECT_EQ(view->GetTimerUi()->Text(), "01:15");

    // The pot item stays on the board, but without a first pot there is no time to count. The
    // timer leaves the view and returns to its pool.
    Pots.SetPots({});
    World.Board.OnStateChanged();
    EXPECT_EQ(view->GetTimerUi(), nullptr);
    EXPECT_EQ(TimerPool.SpawnedCount(), 0u);
}

TEST_F(GameControllerTest, DestroyForgetsTheViewsClearsTheGridAndStopsListening)
{
    World.Place({0, 0, 0}, ItemId::Log, 1);
    World.Place({1, 0, 0}, ItemId::Stone, 1);
    ASSERT_EQ(Views.ActiveViews().size(), 2u);

    Controller.Destroy();
    EXPECT_TRUE(Views.ActiveViews().empty());
    EXPECT_EQ(World.Board.CellsCount(), 0u);
    // The input object lives on after the controller, so a handler left on it would call into a
    // controller that has been taken down.
    EXPECT_EQ(Input.PointerDownInputReceived().HandlerCount(), 0u);
    EXPECT_EQ(Input.PointerUpInputReceived().HandlerCount(), 0u);
    EXPECT_EQ(Input.InputMoveReceived().HandlerCount(), 0u);
    Tap({0, 0, 0});
    EXPECT_EQ(Selection.SelectedItem(), nullptr);
}

} // namespace
} // namespace Hearthly::Merge
