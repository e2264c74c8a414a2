#include "GameScene.h"

#include "Config/ContentPack.h"
#include "Config/SceneConfig.h"
#include "GameController/FlightView.h"
#include "GameController/LevelImporter.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ICharacter.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "InterfaceScene.h"
#include "Platform/IRenderer.h"

#include <algorithm>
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
            // Houses come with buildings.
            .Buildings = nullptr,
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
        .Localisation = _s.Pack.Texts,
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
        .Tutorial = _tutorial,
        .Tasks = _tasks,
        .Windows = ui.Ui,
        .Save = _s.Save,
        .CameraController = _cameraController.get(),
        .Characters = {},
        .CloudLevelTiles = _s.Scene._cloudLevelTiles,
    };
    for (auto& character : _characters)
    {
        controller.Characters.push_back(character.get());
    }
    _controller = std::make_unique<GameController>(std::move(controller));
    // Raised at the end of the start-up, after the controller told the grid where the views stood:
    // the views then follow the character items as the board holds them.
    _subscriptions += _controller->LoadingCompleted().Subscribe([this] { FollowCharacterItems(); });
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
}

GameScene::~GameScene()
{
    _subscriptions.Clear();
    _s.Interface.Ui.AttachBoard(nullptr, nullptr);
    // The board controller goes first (it clears the grid and forgets its views); then the scene's
    // services are disposed in their order: the moving animator, the collecting animator, the
    // camera controller. The collecting animator's flights run in the moving animator, so the
    // collecting one is destroyed first. The static companion forgets the scene's map and camera last.
    _controller->Destroy();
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
}

void GameScene::SetViewport(int width, int height)
{
    _camera.SetViewport(width, height);
}

void GameScene::Draw()
{
    _world->Draw();
}

void GameScene::DrawFlights()
{
    const float cellSize = _tileMap.CellSize();
    for (const FlightView* flight : _movingAnimator->Flights())
    {
        flight->Draw(_s.Renderer, _camera, cellSize);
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
