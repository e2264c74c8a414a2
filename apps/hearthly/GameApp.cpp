#include "GameApp.h"

#include "GameScene.h"
#include "InterfaceScene.h"
#include "LoaderScreen.h"
#include "Platform/Format.h"
#include "Platform/IClock.h"
#include "Platform/ILog.h"
#include "Platform/IRenderer.h"
#include "Platform/Scheduler.h"
#include "SaveSystem/GridJsonWriter.h"
#include "SaveSystem/PlayerStatsJsonWriter.h"

namespace Hearthly::Merge::App
{

namespace
{
constexpr Platform::Color Background{118, 172, 92, 255};
// A game scene whose board is not up after this many frames is reported as broken.
constexpr int MaxStartFrames = 600;
} // namespace

GameApp::GameApp(Environment environment)
    : _env(environment), _pack(environment.Pack), _random(environment.Seed), _tweener(&environment.Log),
      _stats(_pack.PlayerStats, &environment.Log), _gameMessages(_pack.Texts),
      _grid(_pack.Game, _pack.Chests, _pack.Asteroids, nullptr, _gameMessages, _pack.Texts, environment.Loop,
            environment.Log, _random),
      _factories(_grid, _pack.Game, _pack.Chests, _stats, _gameMessages, _pack.Texts, environment.Loop,
                 environment.Clock, _random, environment.Log),
      _analytics(environment.Log), _playerInfo(&_stats, environment.Loop, environment.Log),
      _contentUnlocker(_playerInfo, _pack.Storehouse, _gameMessages, {}),
      _storehouse(_analytics, _contentUnlocker, _factories.StorehouseItems, environment.Log),
      _sellingItems(_grid, _playerInfo, environment.Log), _cellUnlocking(_pack.CellUnlock), _appearence(_grid),
      _requiredResources(_storehouse, _grid), _spritesConfig(_pack.Game, _pack.Chests, _pack.RemoveTypes),
      _userIds(environment.Store), _scenesLoader(*this, environment.Loop, environment.Log),
      _loader(*this, _userIds, environment.Clipboard, environment.Loop, environment.Log)
{
    _grid.SetCellItemsFactory(_factories.CellItems);
    _canvas.Update(_env.Renderer.OutputWidth(), _env.Renderer.OutputHeight());
    _loaderScreen = std::make_unique<LoaderScreen>(_canvas, _loader);
    _loader.Start();
}

GameApp::~GameApp()
{
    // Scenes first (the game scene clears the board), then the services that hold items, so every
    // item goes before the factories it was made with.
    _game.reset();
    _interface.reset();
    _playerInfo.Dispose();
    _storehouse.Dispose();
    _appearence.Dispose();
    _grid.Clear();
}

const Config::SceneConfig* GameApp::FindScene(int sceneIndex) const
{
    if (sceneIndex == _env.FirstScene.SceneIndex)
    {
        return &_env.FirstScene;
    }
    return _pack.Levels.FindByIndex(sceneIndex);
}

Platform::Task<void> GameApp::LoadSceneAdditive(int sceneIndex)
{
    // One scene per frame, so the loader's bar moves.
    co_await _env.Loop.Yield();
    if (sceneIndex == GameLoader::InterfaceSceneIndex)
    {
        if (!_interface)
        {
            _interface =
                std::make_unique<InterfaceScene>(_canvas, _playerInfo, _spritesConfig, _pack.Game, _tweener);
            _interface->Counters.SetVisible(false);
        }
        co_return;
    }
    const Config::SceneConfig* scene = FindScene(sceneIndex);
    if (scene == nullptr || !_interface)
    {
        _env.Log.Error(Platform::Format("Can not load scene {0}", sceneIndex));
        co_return;
    }
    _game.reset();
    GameScene::Services services{
        .Board = _grid,
        .Factories = _factories,
        .Stats = _stats,
        .PlayerInfo = _playerInfo,
        .CellsUnlocking = _cellUnlocking,
        .Storehouse = _storehouse,
        .GameMessages = _gameMessages,
        .Selection = _selection,
        .Pack = _pack,
        .Scene = *scene,
        .SpritesConfig = _spritesConfig,
        .Interface = *_interface,
        .Renderer = _env.Renderer,
        .Tweener = _tweener,
        .Loop = _env.Loop,
        .Log = _env.Log,
        .UseContentCamera = _env.UseContentCamera || scene != &_env.FirstScene,
    };
    _game = std::make_unique<GameScene>(services);
    _gameSceneIndex = sceneIndex;
    _game->Start();
    for (int frame = 0; frame < MaxStartFrames && _game && !_game->IsLoaded(); ++frame)
    {
        co_await _env.Loop.Yield();
    }
    if (_game && !_game->IsLoaded())
    {
        _env.Log.Error(Platform::Format("The board of scene {0} did not load", sceneIndex));
    }
}

Platform::Task<void> GameApp::UnloadScene(int sceneIndex)
{
    if (sceneIndex == _gameSceneIndex)
    {
        _game.reset();
        _gameSceneIndex = -1;
    }
    return Platform::CompletedTask();
}

void GameApp::SetActiveScene(int sceneIndex)
{
    _activeSceneIndex = sceneIndex;
}

bool GameApp::HandleInput(const Platform::InputEvent& event)
{
    if (const auto* window = std::get_if<Platform::WindowEvent>(&event))
    {
        switch (window->Kind)
        {
        case Platform::WindowEventKind::Quit: return false;
        case Platform::WindowEventKind::Resized:
            if (_game)
            {
                _game->SetViewport(window->Width, window->Height);
            }
            break;
        case Platform::WindowEventKind::FocusLost: _canvas.CancelPointers(); break;
        case Platform::WindowEventKind::FocusGained:
            // Catching up the time away (energy, timers) comes with the save system.
            break;
        }
        return true;
    }
    if (const auto* pointer = std::get_if<Platform::PointerEvent>(&event))
    {
        // Pointers that start on the interface stay there; the rest are the board's.
        if (!_canvas.HandlePointer(*pointer) && _interface)
        {
            _interface->UserInput.Feed(event);
        }
        return true;
    }
    if (const auto* scroll = std::get_if<Platform::ScrollEvent>(&event))
    {
        if (!_canvas.HandleScroll(*scroll) && _interface)
        {
            _interface->UserInput.Feed(event);
        }
    }
    return true;
}

void GameApp::Update(float dtMs)
{
    _env.Loop.RunDue();
    _tweener.Update(dtMs);
    _loader.Update();
    _loaderScreen->Refresh();
    if (_interface)
    {
        _interface->Counters.SetVisible(!_loaderScreen->IsVisible());
        _interface->Counters.Refresh();
    }
}

void GameApp::Draw()
{
    auto& renderer = _env.Renderer;
    renderer.Clear(Background);
    if (_game)
    {
        _game->Draw();
        if (_interface)
        {
            _interface->Drag.Draw(renderer, _game->CellSizeOnScreen());
        }
    }
    _canvas.Render(renderer);
}

bool GameApp::IsReadyToPlay() const
{
    return _loader.IsLoaded() && _loaderScreen->IsPlayShown();
}

bool GameApp::IsPlaying() const
{
    return _loader.IsLoaded() && !_loader.IsInterfaceVisible();
}

void GameApp::PressPlay()
{
    if (IsReadyToPlay())
    {
        _loader.ButtonPlayeClicked();
        _loaderScreen->Refresh();
    }
}

Platform::Vector2 GameApp::CellToScreen(int column, int row) const
{
    return _game ? _game->CellToScreen(column, row) : Platform::Vector2{-1.0f, -1.0f};
}

nlohmann::ordered_json GameApp::Dump() const
{
    nlohmann::ordered_json dump = nlohmann::ordered_json::object();
    dump["grid"] = Save::GridJsonWriter::Snapshot(_grid);
    // As the record is written: stamped with the moment of writing (the live record keeps its own).
    auto player = Save::PlayerStatsJsonWriter::ToJson(_stats);
    player["SaveTime"] = _env.Clock.LocalNow().ToIsoString();
    dump["player"] = std::move(player);
    return dump;
}

} // namespace Hearthly::Merge::App
