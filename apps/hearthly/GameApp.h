#pragma once

#include "Analytics/LogAnalytics.h"
#include "Buildings/BuildingsService.h"
#include "BankInterface.h"
#include "BankServices.h"
#include "BankSettings.h"
#include "DesktopAnalytics.h"
#include "CellUnlockingSystem/CellUnlockingSystem.h"
#include "Config/ContentPack.h"
#include "ContentUnlocker/ContentUnlocker.h"
#include "CookingSystem/CookingSystem.h"
#include "DeviceId.h"
#include "FeedingSystem/CharactersFeedingSystem.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameLoader/GameLoader.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "GridItemsAppearanceChecker/GridItemsAppearanceChecker.h"
#include "Platform/AsyncScope.h"
#include "Platform/DiskFileSystem.h"
#include "Platform/InputEvents.h"
#include "Platform/LanguageSwitch.h"
#include "Platform/MemoryFileSystem.h"
#include "Platform/WorkerPool.h"
#include "Platform/StdRandom.h"
#include "Platform/Tween/Tweener.h"
#include "PlayerInfo/PlayerInfo.h"
#include "PlayerStats/PlayerStats.h"
#include "PotsModel/PotsModel.h"
#include "RequiredResourcesChecker/RequiredResourcesChecker.h"
#include "SaveSystem/ISaveRecord.h"
#include "SaveSystem/JsonSaveSystem.h"
#include "SaveSystem/SavePointCommitter.h"
#include "SaveSystem/SavePointStore.h"
#include "ServerUserId.h"
#include "ScenesLoader/ISceneHost.h"
#include "ScenesLoader/ScenesLoader.h"
#include "SelectionManager/SelectionManager.h"
#include "SoundManager/SoundCues.h"
#include "SoundManager/SoundManager.h"
#include "SellingItemsSystem/SellingItemsSystem.h"
#include "Storehouse/StoreHouse.h"
#include "UI/Widgets/UiCanvas.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{
class IAudio;
class IClock;
class IFileSystem;
class IKeyValueStore;
class ILog;
class IRenderer;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class IClipboard;
}

namespace Hearthly::Merge::Ui
{
class UiController;
}

namespace Hearthly::Merge::App
{

class GameScene;
class InterfaceScene;
class LanguageInterface;
class LoaderScreen;
class StoryServices;

// The composition root: creates every service of the game once, with its collaborators, and
// hosts the scenes: the loader (from launch), the interface scene and the game scenes, which the
// loader and the scene changes create and destroy. Knows nothing of SDL: the front end (a window,
// or the headless harness) feeds it input events and frames and presents what it draws.
class GameApp final : public ISceneHost
{
public:
    struct Environment
    {
        Platform::ILog& Log;
        Platform::IClock& Clock;
        Platform::Scheduler& Loop;
        Platform::IRenderer& Renderer;
        Platform::IAudio& Audio;
        Platform::IKeyValueStore& Store;
        IClipboard& Clipboard;
        const Config::ContentPack& Pack;
        // The first game scene to play (the content's, or a level given on the command line).
        const Config::SceneConfig& FirstScene;
        // Use the content's camera configuration (made for the content's level); otherwise the
        // camera fits the board.
        bool UseContentCamera = true;
        uint32_t Seed = 0;
        // The frame-time overlay at the top left.
        bool ShowFrameTime = false;
        // Where the bank's test store, its settings and the analytics file live; empty: nowhere.
        std::filesystem::path DataFolder = {};
        // Flying seeds and stars cross the board.
        bool Spawners = true;
        // Where the saves go (the store's folder): "<it>/Saves/1.07/<scene>.json".
        std::filesystem::path SaveFolder{};
        Platform::IFileSystem* Files = nullptr;
        // The game server's copy of the saves; null plays offline.
        Save::ISaveMirror* Mirror = nullptr;
        // The languages the system asks for, most wanted first (a desktop's locale variables, a
        // browser's language list): the first the game has texts for is played, else English.
        std::vector<std::string> SystemLanguages = {};
        // A language chosen for this run (--language): wins over the saved choice and the
        // system's, and is not saved. Empty: none.
        std::string Language = {};
    };

    // The message shown once when progress can not be saved.
    static constexpr std::string_view NotSavedCaptionKey = "Game Messages/GameMessage_NotSaved_Caption";
    static constexpr std::string_view NotSavedTextKey = "Game Messages/GameMessage_NotSaved_Text";
    static constexpr std::string_view NotSavedButtonTextKey = "Game Messages/GameMessage_NotSaved_ButtonText";

    explicit GameApp(Environment environment);
    ~GameApp() override;
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // One input event, in output pixels. The interface gets it first; what it does not take goes
    // to the board. Returns false for a request to quit (the window's, or the menu's home button).
    bool HandleInput(const Platform::InputEvent& event);
    bool IsQuitRequested() const { return _quitRequested; }
    // The player quits: a last save point is taken and written, then saving stops. Also run by
    // the destructor; the front ends call it when their loop ends.
    void Quit();
    // One frame's update: the run loop's due work, the tweens, the loader's and the HUD's refresh.
    // The front end has moved the clock already.
    void Update(float dtMs);
    // Draws the frame into the renderer's current frame (the front end begins and ends it).
    void Draw();

    // --- for the front ends ---
    // The scenes are loaded and the Play button is up.
    bool IsReadyToPlay() const;
    // The game mirrors its saves to a game server (and may wait for it at launch).
    bool HasGameServer() const { return _env.Mirror != nullptr; }
    // Play has been pressed.
    bool IsPlaying() const;
    // Presses Play as the player would (the headless harness does it before its script).
    void PressPlay();
    // The centre of a cell in output pixels through the board's camera; (-1, -1) without a board.
    Platform::Vector2 CellToScreen(int column, int row) const;
    // {"grid": the board as the board file holds it, "player": the player's counters record,
    //  "ui": what the interface shows (null before it has loaded), "views": each item view's clip,
    //  "seeds" and "stars": what is in the air, with screen positions}.
    nlohmann::ordered_json Dump() const;
    // Presses an interface button by its stable name ("hud.storage", "panel.action",
    // "message.button", "loader.play" ...) as a tap would. False, with the reason, when there is
    // no such button or it cannot be pressed now.
    bool PressButton(std::string_view name, std::string& whyNot);

    // --- services ---
    Grid& Board() { return _grid; }
    IPlayerInfo& Player() { return _playerInfo; }
    PlayerStats& Stats() { return _stats; }
    GameModelFactories& Factories() { return _factories; }
    IScenesLoader& Scenes() { return _scenesLoader; }
    GameScene* ActiveGameScene() { return _game.get(); }
    Save::JsonSaveSystem& SaveSystem() { return *_save; }
    SoundManager& Sound() { return _sound; }
    StoryServices& Story() { return *_story; }
    IBuildingsService& Buildings() { return _buildings; }
    ICookingSystem& Cooking() { return _cooking; }
    IFeedingSystem& Feeding() { return _feeding; }
    IStorehouse& Storehouse() { return _storehouse; }
    const ICellsUnlockingSystem& CellUnlocking() const { return _cellUnlocking; }
    const Config::ContentPack& Content() const { return _pack; }
    // Starts an upgrade of the house to its next level taking seconds, as an upgrade task will
    // (harness `cheat upgrade`). False, with the reason, when it cannot.
    bool CheatUpgrade(HouseId houseId, int32_t seconds, std::string& whyNot);
    // The game goes to the background and comes back (the window's focus, harness `away`): the
    // save system saves everything, and on return catches every service up from its saved instants.
    void OnFocusLost();
    void OnFocusGained();
    // The interface, once its scene has loaded; nullptr before.
    Ui::UiController* Interface();
    const GameLoader& Loader() const { return _loader; }
    Platform::LanguageSwitch& Languages() { return _languages; }

    // --- ISceneHost ---
    int ActiveSceneIndex() const override { return _activeSceneIndex; }
    Platform::Task<void> UnloadScene(int sceneIndex) override;
    Platform::Task<void> LoadSceneAdditive(int sceneIndex) override;
    void SetActiveScene(int sceneIndex) override;

private:
    const Config::SceneConfig* FindScene(int sceneIndex) const;
    // The task graph of the scene of that name, or nullptr.
    const Config::TaskGraphConfig* FindTaskGraph(const std::string& sceneName) const;
    void TellNotSaved();
    void CreateInterface();
    // Merge, produce, coin, refusal and unlock sounds on the model's events.
    void ListenForSoundCues();
    // The language of the run: the command line's, else the saved choice, else the system's.
    static bool ChooseLanguage(Platform::LanguageSwitch& languages, const Environment& environment);
    // Every service's record into the save system, then restored.
    void RestoreRecords();

    Environment _env;
    const Config::ContentPack& _pack;
    // Every text is read through it: the language chosen at launch and in the settings.
    Platform::LanguageSwitch _languages;
    bool _languageChosen;

    // --- application level, from launch to quit ---
    Platform::StdRandom _random;
    Platform::Tweener _tweener;
    PlayerStats _stats;
    GameMessages _gameMessages;
    Grid _grid;
    GameModelFactories _factories;
    BankSettings _bankSettings;
    DesktopAnalytics _analytics;
    PlayerInfo _playerInfo;
    // The houses before the content unlocker: the storage slots wait for the storage house.
    BuildingsService _buildings;
    ContentUnlocker _contentUnlocker;
    StoreHouse _storehouse;
    SellingItemsSystem _sellingItems;
    CellUnlockingSystem _cellUnlocking;
    SelectionManager _selection;
    GridItemsAppearance::GridItemsAppearanceChecker _appearance;
    PotsModel _pots;
    CookingSystem _cooking;
    CharactersFeedingSystem _feeding;
    // The upgrades the harness started: kept until they complete.
    Platform::AsyncScope _cheats;
    // The interface's merge-chain lookup renumbers the chains it returns: its own copy.
    Config::MergeChainConfig _mergeChains;
    RequiredResourcesChecker _requiredResources;
    SpritesConfigAggregator _spritesConfig;
    // The device's credential for the game server: kept and flushed at launch, never shown.
    DeviceId _deviceId;
    Platform::WorkerPool _workers;
    Platform::DiskFileSystem _diskFiles;
    // Without a save folder (tests, benchmarks) the board files stay in memory.
    Platform::MemoryFileSystem _memoryFiles;
    std::unique_ptr<Save::JsonSaveSystem> _save;
    // The store as the story, the interface, the scenes and the bank write it: into save points.
    std::unique_ptr<Save::SavePointStore> _savedStore;
    std::unique_ptr<Save::SavePointCommitter> _grantCommitter;
    // The records the save system keeps for the houses, pots, feeding and the bank.
    std::vector<std::unique_ptr<Save::ISaveRecord>> _records;
    // What the loader shows: the user id the server gave.
    ServerUserId _serverUserId;
    ScenesLoader _scenesLoader;
    SoundManager _sound;
    SoundCues _soundCues;
    int32_t _coinsHeard = 0;
    std::unique_ptr<BankServices> _bank;
    // Tasks, dialogs and the tutorial.
    std::unique_ptr<StoryServices> _story;

    // --- the loader scene, then the interface and game scenes ---
    Ui::UiCanvas _canvas;
    GameLoader _loader;
    std::unique_ptr<LoaderScreen> _loaderScreen;
    std::unique_ptr<InterfaceScene> _interface;
    std::unique_ptr<BankInterface> _bankInterface;
    std::unique_ptr<LanguageInterface> _languageInterface;
    std::unique_ptr<GameScene> _game;
    int _gameSceneIndex = -1;
    int _activeSceneIndex = 0;
    bool _quitRequested = false;
    bool _loaderWasVisible = true;
    // The player is yet to hear that progress can not be saved (TellNotSaved).
    bool _notSavedToTell = false;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::App
