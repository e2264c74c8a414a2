#pragma once

#include "CameraController/CameraController.h"
#include "GameController/CharacterView.h"
#include "GameController/GameController.h"
#include "GameController/NullTasksGate.h"
#include "GameController/NullTutorialGate.h"
#include "GameController/WorldRenderer.h"
#include "GameView/CellItemMovingAnimator.h"
#include "GameView/ResourcesCollecingAnimatior.h"
#include "Platform/OrthoCamera.h"
#include "Platform/TileMap.h"

#include <memory>
#include <vector>

namespace Hearthly::Merge::Config
{
class ContentPack;
struct SceneConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Platform
{
class IRenderer;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class GameModelFactories;
class ICellsUnlockingSystem;
class IGameMessages;
class IPlayerInfo;
class ISaveGate;
class ISelectionManager;
class ISellingItemsSystem;
class ISpritesConfig;
class IStorehouse;
class PlayerStats;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::App
{

class InterfaceScene;

// One game scene: its level's tile maps, the main camera and its controller, the two animators,
// the character views on the characters' cells, the board controller and the world's renderer.
// Created when the scene loads and destroyed when it unloads; the grid object survives it, its
// content does not.
class GameScene
{
public:
    struct Services
    {
        Grid& Board;
        GameModelFactories& Factories;
        PlayerStats& Stats;
        IPlayerInfo& PlayerInfo;
        ICellsUnlockingSystem& CellsUnlocking;
        IStorehouse& Storehouse;
        ISellingItemsSystem& SellingItems;
        IGameMessages& GameMessages;
        ISelectionManager& Selection;
        const Config::ContentPack& Pack;
        const Config::SceneConfig& Scene;
        const ISpritesConfig& SpritesConfig;
        InterfaceScene& Interface;
        // The save system: the board's load and its saving.
        ISaveGate& Save;
        Platform::IRenderer& Renderer;
        Platform::Tweener& Tweener;
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        bool UseContentCamera = true;
    };

    explicit GameScene(Services services);
    // Disposes the scene's services in their order and clears the board.
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // The board controller's start-up (imports the level).
    void Start();
    bool IsLoaded() const { return _controller->IsLoaded(); }

    // The window's drawing area changed.
    void SetViewport(int width, int height);
    // The board's world, under the interface.
    void Draw();
    // The items in the air, over the interface (they fly to its counters).
    void DrawFlights();

    Platform::Vector2 CellToScreen(int column, int row) const;

    Platform::TileMap& Tiles() { return _tileMap; }
    Platform::OrthoCamera& Camera() { return _camera; }
    GameController& Controller() { return *_controller; }
    CellItemMovingAnimator& MovingAnimator() { return *_movingAnimator; }
    // The view of a character on the board, or nullptr when the level has none.
    CharacterView* FindCharacter(ItemId characterId) const;

private:
    // Views for the characters the level places, on their tiles' cells, taking taps there.
    void CreateCharacterViews();
    // Moves each view onto the cell of its character item and tells the grid.
    void FollowCharacterItems();

    Services _s;
    Platform::TileMap _tileMap;
    Platform::OrthoCamera _camera;
    std::unique_ptr<CameraController> _cameraController;
    std::unique_ptr<CellItemMovingAnimator> _movingAnimator;
    std::unique_ptr<ResourcesCollecingAnimatior> _collectingAnimator;
    std::vector<std::unique_ptr<CharacterView>> _characters;
    NullTutorialGate _tutorial;
    NullTasksGate _tasks;
    std::unique_ptr<GameController> _controller;
    std::unique_ptr<WorldRenderer> _world;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::App
