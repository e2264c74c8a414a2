#include "GameScene.h"

#include "Config/ContentPack.h"
#include "Config/SceneConfig.h"
#include "Config/TaskGraphConfig.h"
#include "FeedingSystem/CharacterModel.h"
#include "FeedingSystem/IFeedingSystem.h"
#include "Buildings/IBuildingsService.h"
#include "CookingSystem/ICookingSystem.h"
#include "GameController/BoardNote.h"
#include "GameController/FlightView.h"
#include "GameController/ISpritesConfig.h"
#include "GameController/LevelImporter.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ICharacter.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "InterfaceScene.h"
#include "StoryServices.h"
#include "CameraController/BoardExtent.h"
#include "Platform/IRenderer.h"
#include "UI/RightTasksPanel.h"
#include "UI/UiController.h"
#include "UI/Widgets/UiCanvas.h"
#include "TaskModel/BaseTaskModel.h"
#include "UI/CharacterPanel.h"

#include <algorithm>
#include <limits>
#include <iterator>

namespace Hearthly::Merge::App
{

namespace
{
// A character's view covers its cell: its collider is the cell a tap lands in.
constexpr float CharacterViewSize = 1.0f;
} // namespace

GameScene::GameScene(Services services)
    : _s(services), _camera(std::max(1, services.Renderer.OutputWidth()), std::max(1, services.Renderer.OutputHeight()))
{
    LevelImporter::FillTileMap(_s.Scene.LevelMap, _tileMap);
    if (_s.Graph != nullptr)
    {
        _graph = TasksGraph(_s.Graph->Nodes);
    }

    // The houses beside the board: the camera focuses on them.
    if (_s.Buildings != nullptr)
    {
        _buildings = std::make_unique<BuildingsLayer>(
            BuildingsLayer::Services{
                .Buildings = *_s.Buildings,
                .UserInput = _s.Interface.UserInput,
                .Selection = _s.Selection,
                .PlayerInfo = _s.PlayerInfo,
                .GameMessages = _s.GameMessages,
                .Board = _s.Board,
                .Texts = _s.Texts,
                .Game = _s.Pack.Game,
                .Camera = _camera,
                .TileMap = _tileMap,
                .HouseRig = _s.Pack.Skeletons.FindRig(BuildingsLayer::HouseRigName),
            },
            _s.Scene);
    }
    // The main camera and its controller come first: the board controller converts with it.
    const auto board = CameraController::BoardBox(_tileMap, "level");
    const Config::ScriptableObjectCameraConfig* cameraConfig = _s.UseContentCamera ? &_s.Pack.Camera : nullptr;
    _cameraController = std::make_unique<CameraController>(
        CameraController::Services{
            .MainCamera = _camera,
            .UserInput = _s.Interface.UserInput,
            .Selection = _s.Selection,
            .Loop = _s.Loop,
            .Tweener = _s.Tweener,
            .Buildings = _buildings.get(),
            .OpenBoard = [this]() -> std::optional<Config::CameraBounds>
            {
                const auto open = BoardExtent::OpenCells(_s.Board);
                if (!open)
                {
                    return std::nullopt;
                }
                // The houses beside the board are kept with it, clear of the task strip.
                Config::CameraBounds kept = BoardExtent::WorldBox(_tileMap, *open);
                for (std::size_t i = 0; _buildings && i < _buildings->Houses().size(); ++i)
                {
                    kept = BoardExtent::Including(kept, _buildings->Houses()[i]->Position(), BuildingsLayer::HouseSize);
                }
                return kept;
            },
            .Insets = [this] { return InterfaceInsets(); },
        },
        cameraConfig, board);
    // Then the two animators, before the board is built: they follow every workshop, collectable
    // and storehouse attribute from its creation on.
    _movingAnimator = std::make_unique<CellItemMovingAnimator>(CellItemMovingAnimator::Services{
        .Board = _s.Board,
        .TileMap = _tileMap,
        .SpritesConfig = _s.SpritesConfig,
        .Pictures = _s.Interface.Flights,
        .Tweener = _s.Tweener,
        .Loop = _s.Loop,
        .Log = _s.Log,
        .MainCamera = &_camera,
        .Factories = &_s.Factories,
        .PlayerInfo = &_s.PlayerInfo,
        .LevellupRewards = &_s.Pack.LevelupRewards,
        .SellingItems = &_s.SellingItems,
    });
    _collectingAnimator = std::make_unique<ResourcesCollecingAnimatior>(
        *_movingAnimator, _s.Interface.FlightTargets, _s.Factories.CollectableResources.CollectableResourceCreated,
        _s.Factories.StorehouseItems.CollectableResourceCreated);

    // The story's flights and camera moves: handed-in items, rewards, glides to givers and houses.
    const auto characterPosition = [this](ItemId characterId)
    { return _controller ? _controller->GetCharacterPosition(characterId) : Platform::Vector3{}; };
    _taskFlights = std::make_unique<TaskFlights>(TaskFlights::Services{
        .Animator = *_movingAnimator,
        .TasksSystem = _s.Story.Tasks(),
        .Board = _s.Board,
        .CellItems = _s.Factories.CellItems,
        .Loop = _s.Loop,
        .Log = _s.Log,
        .CharacterPosition = characterPosition,
        .Buildings = _buildings.get(),
    });
    _taskFocus = std::make_unique<TasksCameraFocus>(TasksCameraFocus::Services{
        .Camera = *_cameraController,
        .TasksSystem = _s.Story.Tasks(),
        .FindSelect = &_s.Story.Find(),
        .Selection = _s.Selection,
        .Log = _s.Log,
        .CharacterPosition = characterPosition,
        .Cooking = _s.Cooking,
    });
    if (_s.Buildings != nullptr || _s.Cooking != nullptr || _s.Feeding != nullptr)
    {
        FarmFlights::Services flights{
            .Animator = *_movingAnimator,
            .Board = _s.Board,
            .Storehouse = _s.Storehouse,
            .CellItems = _s.Factories.CellItems,
            .Loop = _s.Loop,
            .FocusTimeSeconds = _s.Pack.Camera.FocusTime(),
            .Cooking = _s.Cooking,
            .Feeding = _s.Feeding,
            .Houses = {},
            .CharacterPosition = [this](ItemId id) { return _controller->GetCharacterPosition(id); },
        };
        if (_s.Buildings != nullptr)
        {
            flights.Houses = _s.Buildings->Houses();
        }
        _farmFlights = std::make_unique<FarmFlights>(std::move(flights));
    }

    CreateCharacterViews();

    // The installer's last step: the static companion learns the player's record and the board's map.
    CellHelper::Init(_s.Stats, _tileMap);
    CellHelper::SetCamera(&_camera);

    auto& ui = _s.Interface;
    GameController::Services controller{
        .Board = _s.Board,
        .CellItems = _s.Factories.CellItems,
        .UserInput = ui.UserInput,
        .Selection = _s.Selection,
        .MainCamera = _camera,
        .TileMap = _tileMap,
        .PlayerInfo = _s.PlayerInfo,
        .CellsUnlocking = _s.CellsUnlocking,
        .Storehouse = _s.Storehouse,
        .GameMessages = _s.GameMessages,
        .Localisation = _s.Texts,
        .Config = _s.Pack.Game,
        .ChestsConfig = _s.Pack.Chests,
        .SpritesConfig = _s.SpritesConfig,
        .ItemViews = ui.ItemViews,
        .ObstacleProgressPool = ui.ObstacleProgressPool,
        .TimerUiPool = ui.TimerUiPool,
        .WorkshopBubblePool = ui.WorkshopBubblePool,
        .Drag = ui.Drag,
        .Loop = _s.Loop,
        .Log = _s.Log,
        .Tutorial = _s.Story.TutorialState(),
        .Tasks = _s.Story.Tasks(),
        .Windows = ui.Ui,
        .Save = _s.Save,
        .CameraController = _cameraController.get(),
        .Characters = {},
        .CloudLevelTiles = _s.Scene._cloudLevelTiles,
        .InactiveTutorialAlpha = _s.Pack.Tutorial.InactiveTutorialElementColor()[3],
        .Pots = _s.Cooking != nullptr ? &_s.Cooking->GetPotsModel() : nullptr,
        .Values = &_s.Pack.Values,
    };
    for (auto& character : _characters)
    {
        controller.Characters.push_back(character.get());
    }
    _controller = std::make_unique<GameController>(std::move(controller));
    // A drop that does nothing says why, over the cell.
    _boardNote = std::make_unique<BoardNote>(_s.Loop);
    _subscriptions += _controller->DropRefused().Subscribe(
        [this](Platform::CellPosition cell, std::string_view key)
        { _boardNote->Show(_s.Texts.GetTranslation(key), _tileMap.CellToWorld(cell)); });
    // Raised at the end of the start-up, after the controller told the grid where the views stood:
    // the views then follow the character items as the board holds them.
    // Then the story starts on the board as it stands.
    _subscriptions += _controller->LoadingCompleted().Subscribe(
        [this]
        {
            // A game starts with its open board in the middle of the view.
            _cameraController->SettleOnBoard();
            FollowCharacterItems();
            if (_buildings)
            {
                _buildings->Start();
            }
            // The character views are shown: their hunger cycles start.
            if (_s.Feeding != nullptr)
            {
                _s.Feeding->StartCycles();
            }
            _s.Story.Tasks().InitExecutors(_graph);
            if (_tutorialView)
            {
                _tutorialView->Show();
            }
        });
    // A tap on a character selects its board item, which opens the character panel.
    // A held item over the storage button is stored when released there.
    _subscriptions +=
        ui.Ui.ButtonStorageItemEntered.Subscribe([this] { _controller->SetIsPointerOverStorageButton(true); });
    _subscriptions +=
        ui.Ui.ButtonStorageItemExited.Subscribe([this] { _controller->SetIsPointerOverStorageButton(false); });
    ui.Ui.AttachBoard(&ui.Drag, &_camera);

    _world = std::make_unique<WorldRenderer>(_s.Renderer, _camera, _tileMap, _s.Board, ui.ItemViews);
    // The flights are not the world's: they fly to the interface's counters, so the app draws
    // them over the interface (DrawFlights).
    // The character items on the board draw the characters; their views would only add the
    // feeding bubble, which stays hidden until feeding exists.
    _world->SetCloudLevelTiles(_s.Scene._cloudLevelTiles);
    _effects = std::make_unique<Effects::BoardEffects>(Effects::BoardEffects::Services{
        .Board = _s.Board,
        .PlayerInfo = _s.PlayerInfo,
        .TileMap = _tileMap,
        .Camera = _camera,
        .Fog = WorldRenderer::Fog,
        .CloudLevelTiles = _s.Scene._cloudLevelTiles,
    });
    _findMarkers = std::make_unique<FindMarkersView>(_s.Story.Markers(), _s.Loop);
    if (_s.Graph != nullptr)
    {
        _tutorialUi = std::make_unique<TutorialInterface>(ui.Ui, _s.Storehouse);
        _tutorialView = std::make_unique<TutorialView>(TutorialView::Services{
            _s.Story.TutorialState(), _s.Board, _s.Pack.Tutorial, _s.Story.Markers(), _s.Selection, _s.Storehouse,
            _s.Store, _s.Loop, _s.Log, _tutorialUi.get(), _cameraController.get(), &_s.Pack.Recipies});
    }
    CreateSpawners();
}

void GameScene::CreateSpawners()
{
    if (!_s.Spawners)
    {
        return;
    }
    _seeds = std::make_unique<FlyingSeeds::SeedsSpawner>(FlyingSeeds::SeedsSpawner::Services{
        .Seeds = {.Board = _s.Board,
                  .CellItems = _s.Factories.CellItems,
                  .GameMessages = _s.GameMessages,
                  .Localisation = _s.Texts,
                  .Config = _s.Pack.FlyingSeeds,
                  .TileMap = _tileMap,
                  .MainCamera = _camera,
                  .Tweener = _s.Tweener},
        .UserInput = _s.Interface.UserInput,
        .SpritesConfig = _s.SpritesConfig,
        .Store = _s.Store,
        .Random = _s.Random,
        .Loop = _s.Loop,
        .Log = _s.Log,
        .Held = [this] { return IsPlayerBusy(); },
    });
    _stars = std::make_unique<FlyingStars::FlyingStarsSpawner>(FlyingStars::FlyingStarsSpawner::Services{
        .Board = _s.Board,
        .CellItems = _s.Factories.CellItems,
        .Config = _s.Pack.FlyingStars,
        .SpritesConfig = _s.SpritesConfig,
        .TileMap = _tileMap,
        .Tweener = _s.Tweener,
        .Random = _s.Random,
        .Loop = _s.Loop,
        .Log = _s.Log,
        .Held = [this] { return IsPlayerBusy(); },
        .TasksDone = [this]
        {
            // A scene without the story has no tasks to wait for.
            if (_s.Graph == nullptr)
            {
                return std::numeric_limits<int32_t>::max();
            }
            int32_t done = 0;
            for (const BaseTaskModel* model : _s.Story.Tasks().AllModels())
            {
                const bool dialog = model->HasConfig() && model->TaskConfig().Kind() == Config::TaskConfigKind::DialogConfig;
                done += model->IsDone() && !dialog ? 1 : 0;
            }
            return done;
        },
    });
}

CameraController::ScreenInsets GameScene::InterfaceInsets()
{
    CameraController::ScreenInsets insets;
    Ui::UiCanvas& canvas = _s.Interface.Ui.Canvas();
    if (const Ui::Widget* bar = canvas.FindByName(Ui::UiController::TopBarName); bar != nullptr && bar->IsVisibleInTree())
    {
        insets.Top = std::max(0.0f, bar->ScreenRect().Bottom());
    }
    if (const Ui::Widget* strip = canvas.FindByName(Ui::RightTasksPanel::PanelName);
        strip != nullptr && strip->IsVisibleInTree())
    {
        insets.Bottom = std::max(0.0f, static_cast<float>(_camera.ViewportHeight()) - strip->ScreenRect().Y);
    }
    return insets;
}

bool GameScene::IsPlayerBusy()
{
    if (_s.Graph == nullptr)
    {
        return false;
    }
    return _s.Story.Tasks().GetActiveDialog() != nullptr || _s.Story.TutorialState().IsActive();
}

GameScene::~GameScene()
{
    _subscriptions.Clear();
    _effects->Dispose();
    _s.Interface.Ui.AttachBoard(nullptr, nullptr);
    // The board controller goes first (it clears the grid and forgets its views); then the scene's
    // services are disposed in their order: the moving animator, the collecting animator, the
    // camera controller. The collecting animator's flights run in the moving animator, so the
    // collecting one is destroyed first. The static companion forgets the scene's map and camera last.
    // The spawners go before the board is cleared: their flights land on their reserved cells.
    if (_seeds)
    {
        _seeds->Dispose();
        _stars->Dispose();
    }
    // The executors hold board items: they go before the board is cleared.
    _taskFocus.reset();
    _taskFlights.reset();
    _tutorialView.reset();
    if (_s.Interface.Story)
    {
        _s.Interface.Story->ForgetTasks();
    }
    _s.Story.Tasks().Dispose();
    if (_buildings)
    {
        _buildings->Destroy();
    }
    if (_farmFlights)
    {
        _farmFlights->Dispose();
    }
    _controller->Destroy();
    _buildings.reset();
    _seeds.reset();
    _stars.reset();
    _world.reset();
    _controller.reset();
    _movingAnimator->Dispose();
    _collectingAnimator->Dispose();
    _cameraController->Dispose();
    _collectingAnimator.reset();
    _movingAnimator.reset();
    _cameraController.reset();
    CellHelper::SetCamera(nullptr);
    CellHelper::Reset();
}

void GameScene::Start()
{
    _controller->Start();
    if (_seeds)
    {
        _seeds->Start();
        _stars->Start();
    }
}

void GameScene::SetViewport(int width, int height)
{
    _camera.SetViewport(width, height);
}

void GameScene::Update(float dtMs)
{
    if (_buildings)
    {
        _buildings->Update(dtMs);
    }
    if (_tutorialView)
    {
        _tutorialView->Update();
    }
    _effects->Update(dtMs);
}


void GameScene::Draw()
{
    _world->Draw();
    _findMarkers->Draw(_s.Renderer, _camera, _tileMap.CellSize());
    if (_buildings)
    {
        _buildings->DrawHouses(_s.Renderer);
    }
    // A hungry character's bubble with the dish it wants, over its board picture.
    const float cellSize = _tileMap.CellSize();
    for (const auto& view : _characters)
    {
        if (view->IsBubbleVisible() || view->CurrentMood() == CharacterView::Mood::Sad)
        {
            view->Draw(_s.Renderer, _camera, cellSize);
        }
    }
    _effects->Draw(_s.Renderer);
    if (_seeds)
    {
        _stars->Draw(_s.Renderer, _camera, cellSize);
        _seeds->Draw(_s.Renderer, _camera, cellSize);
    }
    // The baskets' labels stay legible under the seeds blowing past.
    if (_buildings)
    {
        _buildings->DrawLabels(_s.Renderer);
    }
    if (_tutorialView)
    {
        _tutorialView->DrawHand(_s.Renderer, _camera, cellSize);
    }
    _boardNote->Draw(_s.Renderer, _camera, cellSize);
}

void GameScene::DrawFlights()
{
    const float cellSize = _tileMap.CellSize();
    for (const FlightView* flight : _movingAnimator->Flights())
    {
        flight->Draw(_s.Renderer, _camera, cellSize);
    }
    // The arrows point at the interface: over it.
    if (_tutorialView)
    {
        _tutorialView->DrawArrows(_s.Renderer, cellSize);
    }
}

void GameScene::AddTutorialToDump(nlohmann::ordered_json& tutorial) const
{
    if (!_tutorialView)
    {
        return;
    }
    auto view = _tutorialView->DescribeForDump([this](Platform::Vector3 world) { return _camera.WorldToScreen(world); });
    for (auto& [key, value] : view.items())
    {
        tutorial[key] = std::move(value);
    }
}

Platform::Vector2 GameScene::CellToScreen(int column, int row) const
{
    return _camera.WorldToScreen(_tileMap.CellToWorld({column, row, 0}));
}

void GameScene::CreateCharacterViews()
{
    // One view per character whose tile the level places, on the first cell that holds it.
    const auto tiles = _tileMap.Tiles(Config::LevelMap::InteractiveLayerName);
    for (const auto& character : _s.Pack.Game.CharacterSprites())
    {
        if (character.CharacterTile.empty())
        {
            continue;
        }
        const auto found = std::find_if(tiles.begin(), tiles.end(),
                                        [&](const auto& tile) { return tile.second == character.CharacterTile; });
        const bool known = std::any_of(_characters.begin(), _characters.end(), [&](const auto& view)
                                       { return view->CharacterId() == character.CharacterId; });
        if (found == tiles.end() || known)
        {
            continue;
        }
        auto view = std::make_unique<CharacterView>(character.CharacterId, _s.SpritesConfig,
                                                    _tileMap.CellToWorld(found->first));
        view->SetSize(CharacterViewSize * _tileMap.CellSize());
        view->Start(_s.Interface.UserInput, _camera);
        if (_s.Feeding != nullptr)
        {
            view->Follow(*_s.Feeding, _s.Loop);
        }
        // A tap on the character opens its panel (the board's selection of its item does too).
        _subscriptions += view->Tapped.Subscribe([this](ItemId character) {
            if (_s.Interface.Ui.Character() == nullptr || !_s.Interface.Ui.Character()->IsOpen())
            {
                _s.Interface.Ui.ShowCharacterPanel(character);
            }
        });
        _characters.push_back(std::move(view));
    }
}

void GameScene::FollowCharacterItems()
{
    for (const auto& cell : _s.Board.Cells())
    {
        const auto& item = cell->CellItem();
        if (!item || !item->HasAttribute<ICharacter>())
        {
            continue;
        }
        for (auto& view : _characters)
        {
            if (view->CharacterId() == item->Id())
            {
                view->SetPosition(_tileMap.CellToWorld(cell->Position()));
            }
        }
    }
    _s.Board.SetSheriffPosition(_controller->GetCharacterPosition(ItemId::Sheriff));
    _s.Board.SetDogPosition(_controller->GetCharacterPosition(ItemId::Dog));
    _s.Board.SetCatPosition(_controller->GetCharacterPosition(ItemId::Cat));
    _s.Board.SetChickenPosition(_controller->GetCharacterPosition(ItemId::Chicken));
    _s.Board.SetCowPosition(_controller->GetCharacterPosition(ItemId::Cow));
}

CharacterView* GameScene::FindCharacter(ItemId characterId) const
{
    for (const auto& view : _characters)
    {
        if (view->CharacterId() == characterId)
        {
            return view.get();
        }
    }
    return nullptr;
}

} // namespace Hearthly::Merge::App
