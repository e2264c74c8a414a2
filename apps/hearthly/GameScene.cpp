#include "GameScene.h"

#include "Config/ContentPack.h"
#include "Config/SceneConfig.h"
#include "GameController/LevelImporter.h"
#include "GameModel/CellHelper.h"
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
// The characters stand beside the board in this order.
constexpr ItemId CharacterIds[] = {ItemId::Sheriff, ItemId::Dog, ItemId::Chicken, ItemId::Cow, ItemId::Cat};
} // namespace

GameScene::GameScene(Services services)
    : _s(services), _camera(std::max(1, services.Renderer.OutputWidth()), std::max(1, services.Renderer.OutputHeight()))
{
    LevelImporter::FillTileMap(_s.Scene.LevelMap, _tileMap);

    // The main camera and its controller come first: the board controller converts with it.
    const auto board = CameraController::BoardBox(_tileMap, "level");
    const Config::ICameraConfig* cameraConfig = _s.UseContentCamera ? &_s.Pack.Camera : nullptr;
    _cameraController = std::make_unique<CameraController>(_camera, cameraConfig, board, _s.Interface.UserInput,
                                                           _s.Selection);
    // Before the board is built: it follows every workshop from its creation on.
    _movingAnimator = std::make_unique<CellItemMovingAnimator>(_s.Board, _tileMap, _s.SpritesConfig,
                                                               _s.Interface.Flights, _s.Tweener, _s.Loop,
                                                               _s.Factories.Workshops.WorkshopCreated, _s.Log);

    if (auto bounds = _tileMap.Bounds("level"))
    {
        const auto positions = CharacterView::PositionsBesideBoard(*bounds, _tileMap.CellSize(), _tileMap.Origin(),
                                                                   std::size(CharacterIds));
        for (size_t i = 0; i < std::size(CharacterIds); ++i)
        {
            _characters.push_back(std::make_unique<CharacterView>(CharacterIds[i], _s.SpritesConfig, positions[i]));
            _characters.back()->Start();
        }
    }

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
        .Windows = _windows,
        .Save = _save,
        .CameraController = _cameraController.get(),
        .Characters = {},
        .CloudLevelTiles = _s.Scene._cloudLevelTiles,
    };
    for (auto& character : _characters)
    {
        controller.Characters.push_back(character.get());
        _characterViews.push_back(character.get());
    }
    _controller = std::make_unique<GameController>(std::move(controller));

    _world = std::make_unique<WorldRenderer>(_s.Renderer, _camera, _tileMap, _s.Board, ui.ItemViews);
    _world->SetFlights(&_movingAnimator->Flights());
    _world->SetCharacters(_characterViews);
    _world->SetCloudLevelTiles(_s.Scene._cloudLevelTiles);
}

GameScene::~GameScene()
{
    // The board controller goes first (it clears the grid and forgets its views); then the scene's
    // services are disposed in their order: the moving animator, then the camera controller. The
    // static companion forgets the scene's map and camera last.
    _controller->Destroy();
    _world.reset();
    _controller.reset();
    _movingAnimator->Dispose();
    _movingAnimator.reset();
    _cameraController->Dispose();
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

float GameScene::CellSizeOnScreen() const
{
    return _camera.PixelsPerUnit() * _tileMap.CellSize();
}

Platform::Vector2 GameScene::CellToScreen(int column, int row) const
{
    return _camera.WorldToScreen(_tileMap.CellToWorld({column, row, 0}));
}

} // namespace Hearthly::Merge::App
