#pragma once

#include "BuildingsView/BuildingsLayer.h"
#include "CameraController/CameraController.h"
#include "Effects/BoardEffects.h"
#include "FlyingSeeds/SeedsSpawner.h"
#include "FlyingStars/FlyingStarsSpawner.h"
#include "GameController/BoardNote.h"
#include "GameController/CharacterView.h"
#include "GameController/FindMarkersView.h"
#include "GameController/GameController.h"
#include "GameController/WorldRenderer.h"
#include "GameView/CellItemMovingAnimator.h"
#include "GameView/FarmFlights.h"
#include "GameView/ResourcesCollecingAnimatior.h"
#include "GameView/TaskFlights.h"
#include "GameView/TasksCameraFocus.h"
#include "Platform/OrthoCamera.h"
#include "Platform/TileMap.h"
#include "TasksSystem/TasksGraph.h"
#include "Tutorial/TutorialView.h"
#include "TutorialInterface.h"

#include <memory>
#include <vector>

namespace Hearthly::Merge::Config
{
class ContentPack;
struct SceneConfig;
struct TaskGraphConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Platform
{
class IKeyValueStore;
class ILocalisation;
class IRandom;
class IRenderer;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class GameModelFactories;
class IBuildingsService;
class ICellsUnlockingSystem;
class ICookingSystem;
class IFeedingSystem;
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
class StoryServices;

// One game scene: its level's tile maps, the main camera and its controller, the two animators,
// the character views on the characters' cells, the board controller, the world's renderer and
// the board's effects.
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
        // The texts in the player's language.
        const Platform::ILocalisation& Texts;
        const Config::SceneConfig& Scene;
        const ISpritesConfig& SpritesConfig;
        InterfaceScene& Interface;
        StoryServices& Story;
        // The scene's task graph; none: the scene has no story.
        const Config::TaskGraphConfig* Graph = nullptr;
        // The save system: the board's load and its saving.
        ISaveGate& Save;
        Platform::IRenderer& Renderer;
        Platform::Tweener& Tweener;
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        // The seeds remember here that they are on; both spawners draw from Random.
        Platform::IKeyValueStore& Store;
        Platform::IRandom& Random;
        bool UseContentCamera = true;
        // The farm economy; a scene without them shows no houses, pot or hunger.
        IBuildingsService* Buildings = nullptr;
        ICookingSystem* Cooking = nullptr;
        IFeedingSystem* Feeding = nullptr;
        // Seeds and stars cross the board (runs that must not see them switch them off).
        bool Spawners = true;
    };

    explicit GameScene(Services services);
    // Disposes the scene's services in their order and clears the board.
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // The board controller's start-up (imports the level).
    void Start();
    bool IsLoaded() const { return _controller->IsLoaded(); }

    // Every frame: the houses' clips and baskets, the characters' hunger bubbles.
    void Update(float dtMs);
    // The window's drawing area changed.
    void SetViewport(int width, int height);
    // The board's world, under the interface.
    void Draw();
    // The items in the air, over the interface (they fly to its counters).
    void DrawFlights();

    Platform::Vector2 CellToScreen(int column, int row) const;
    // The tutorial's hand, arrows and markers for the dump's "tutorial" (nothing without a story).
    void AddTutorialToDump(nlohmann::ordered_json& tutorial) const;
    TutorialView* Tutorial() { return _tutorialView.get(); }

    Platform::TileMap& Tiles() { return _tileMap; }
    Platform::OrthoCamera& Camera() { return _camera; }
    CameraController& CameraControl() { return *_cameraController; }
    // The note that says why a drop did nothing.
    const BoardNote& Note() const { return *_boardNote; }
    GameController& Controller() { return *_controller; }
    CellItemMovingAnimator& MovingAnimator() { return *_movingAnimator; }
    // The bursts of merges, unlocks and lifting fog over the board.
    const Effects::BoardEffects& BoardBursts() const { return *_effects; }
    // The houses, baskets and clouds of the scene; nullptr without the economy.
    BuildingsLayer* Buildings() { return _buildings.get(); }
    // The view of a character on the board, or nullptr when the level has none.
    CharacterView* FindCharacter(ItemId characterId) const;
    Grid& Board() { return _s.Board; }
    // The scene's spawners; null when they are switched off.
    FlyingSeeds::SeedsSpawner* Seeds() { return _seeds.get(); }
    const FlyingSeeds::SeedsSpawner* Seeds() const { return _seeds.get(); }
    const FlyingStars::FlyingStarsSpawner* Stars() const { return _stars.get(); }
    const Platform::OrthoCamera& Camera() const { return _camera; }
    const Platform::TileMap& Tiles() const { return _tileMap; }
    const Grid& Board() const { return _s.Board; }
    // What the HUD and the task strip cover of the screen now.
    CameraController::ScreenInsets InterfaceInsets();

private:
    // Views for the characters the level places, on their tiles' cells, taking taps there.
    void CreateCharacterViews();
    // The seeds and stars, unless switched off.
    void CreateSpawners();
    // A dialog is up or a tutorial step runs: nothing falls onto the board meanwhile.
    bool IsPlayerBusy();
    // Moves each view onto the cell of its character item and tells the grid.
    void FollowCharacterItems();

    Services _s;
    Platform::TileMap _tileMap;
    // The scene's graph (empty without a story); the tasks system runs it while the scene lives.
    TasksGraph _graph;
    Platform::OrthoCamera _camera;
    std::unique_ptr<CameraController> _cameraController;
    std::unique_ptr<CellItemMovingAnimator> _movingAnimator;
    std::unique_ptr<ResourcesCollecingAnimatior> _collectingAnimator;
    std::unique_ptr<TaskFlights> _taskFlights;
    std::unique_ptr<TasksCameraFocus> _taskFocus;
    std::unique_ptr<FarmFlights> _farmFlights;
    std::unique_ptr<BuildingsLayer> _buildings;
    std::vector<std::unique_ptr<CharacterView>> _characters;
    std::unique_ptr<GameController> _controller;
    std::unique_ptr<WorldRenderer> _world;
    std::unique_ptr<Effects::BoardEffects> _effects;
    std::unique_ptr<FlyingSeeds::SeedsSpawner> _seeds;
    std::unique_ptr<FlyingStars::FlyingStarsSpawner> _stars;
    std::unique_ptr<FindMarkersView> _findMarkers;
    std::unique_ptr<TutorialInterface> _tutorialUi;
    std::unique_ptr<TutorialView> _tutorialView;
    std::unique_ptr<BoardNote> _boardNote;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::App
