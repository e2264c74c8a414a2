#include "GameApp.h"

#include "CameraDump.h"
#include "FarmDump.h"
#include "PressableDump.h"
#include "GameController/AnimatedViewsFactory.h"
#include "GameScene.h"
#include "InterfaceScene.h"
#include "LanguageInterface.h"
#include "LivingBoardDump.h"
#include "LoaderScreen.h"
#include "StoryInterface.h"
#include "StoryServices.h"
#include "RecordsDump.h"
#include "SaveSystem/AdsSaveRecord.h"
#include "SaveSystem/BonusesSaveRecord.h"
#include "SaveSystem/BuildingsSaveRecord.h"
#include "SaveSystem/FeedingSaveRecord.h"
#include "SaveSystem/PotsSaveRecord.h"
#include "SaveSystem/PurchaseLedgerSaveRecord.h"
#include "Platform/Format.h"
#include "Platform/IClock.h"
#include "Platform/ILog.h"
#include "Platform/IRenderer.h"
#include "Platform/Scheduler.h"
#include "Platform/SystemLanguage.h"
#include "SaveSystem/GridJsonWriter.h"
#include "SaveSystem/JsonSaveSystem.h"
#include "SaveSystem/PlayerStatsJsonWriter.h"
#include "UI/FPSDisplay.h"
#include "UI/LanguageWindow.h"
#include "UI/UiController.h"
#include "UI/Widgets/Widget.h"

#include <set>

namespace Hearthly::Merge::App
{

namespace
{
constexpr Platform::Color Background{118, 172, 92, 255};
// A game scene whose board is not up by then is reported as broken. A new install reads its board
// and then its counters from the game server, each read with a timeout of its own: the wait is on
// the clock, not in frames, so a fast frame rate never cuts it short.
constexpr int64_t MaxStartMs = 3 * Save::JsonSaveSystem::ServerReadTimeoutMs;
} // namespace

GameApp::GameApp(Environment environment)
    : _env(environment), _pack(environment.Pack), _languages(_pack.Texts),
      _languageChosen(ChooseLanguage(_languages, environment)), _random(environment.Seed), _tweener(&environment.Log),
      _stats(_pack.PlayerStats, &environment.Log), _gameMessages(_languages),
      _grid(_pack.Game, _pack.Chests, _pack.Asteroids, nullptr, _gameMessages, _languages, environment.Loop,
            environment.Log, _random),
      _factories(_grid, _pack.Game, _pack.Chests, _stats, _gameMessages, _languages, environment.Loop,
                 environment.Clock, _random, environment.Log),
      _bankSettings(BankSettings::Load(environment.DataFolder, environment.Log)),
      _analytics(environment.DataFolder, _bankSettings, DeviceId::Generate(), environment.Clock,
                 environment.Loop, environment.Log),
      _playerInfo(&_stats, environment.Loop, environment.Log),
      _buildings(_pack.Houses, environment.Loop, environment.Clock, _languages, environment.Log),
      _contentUnlocker(_playerInfo, _pack.Storehouse, _gameMessages, _buildings.HouseLevels()),
      _storehouse(_analytics.Events(), _contentUnlocker, _factories.StorehouseItems, environment.Log),
      _sellingItems(_grid, _playerInfo, environment.Log), _cellUnlocking(_pack.CellUnlock), _appearance(_grid),
      _cooking(_factories.CellItems, _grid, _storehouse, _selection, _pack.Recipes, _gameMessages, _pots,
               environment.Loop, environment.Clock, environment.Log),
      _feeding(_pack.Characters, _appearance, _analytics.Events(), _grid, _gameMessages, environment.Loop, _random,
               environment.Log),
      _mergeChains(_pack.MergeChains), _requiredResources(_storehouse, _grid),
      _spritesConfig(_pack.Game, _pack.Chests, _pack.RemoveTypes),
      _deviceId(environment.Store), _workers(environment.Loop, 1),
      _serverUserId([this] { return _save ? _save->GetUserId() : std::string(); }), _scenesLoader(*this, environment.Loop, environment.Log),
      _sound(environment.Audio, environment.Log), _soundCues(_sound, environment.Clock),
      _loader(*this, _serverUserId, environment.Clipboard, environment.Loop, environment.Log)
{
    _grid.SetCellItemsFactory(_factories.CellItems);
    _sound.LoadClips(_pack.Audio, _pack.Directory());
    ListenForSoundCues();
    _save = std::make_unique<Save::JsonSaveSystem>(Save::JsonSaveSystem::Services{
        .Board = _grid,
        .CellItems = _factories.CellItems,
        .Config = _pack.Game,
        .Chests = _pack.Chests,
        .Stats = _stats,
        .Storehouse = _storehouse,
        .ContentUnlocker = _contentUnlocker,
        .CellsUnlocking = _cellUnlocking,
        .Appearance = _appearance,
        .Sound = _sound,
        .Store = environment.Store,
        .Files = environment.Files != nullptr        ? *environment.Files
                 : environment.SaveFolder.empty() ? static_cast<Platform::IFileSystem&>(_memoryFiles)
                                                  : _diskFiles,
        .Workers = _workers,
        .Loop = environment.Loop,
        .Clock = environment.Clock,
        .Log = environment.Log,
        .PersistentDataPath = environment.SaveFolder,
        .ScenesLoader = &_scenesLoader,
        .Mirror = environment.Mirror,
    });
    // The player hears once that progress is not being kept, rather than finding it lost later;
    // before the board is up, as soon as it is.
    _subscriptions += _save->SavingFailed().Subscribe(
        [this]
        {
            _notSavedToTell = true;
            if (_game)
                TellNotSaved();
        });
    _savedStore = std::make_unique<Save::SavePointStore>(*_save);
    _grantCommitter = std::make_unique<Save::SavePointCommitter>(*_save);
    _story = std::make_unique<StoryServices>(StoryServices::Services{
        .Board = _grid,
        .CellItems = _factories.CellItems,
        .PlayerInfo = _playerInfo,
        .Storehouse = _storehouse,
        .GameMessages = _gameMessages,
        .SellingItems = _sellingItems,
        .Checker = _requiredResources,
        .Selection = _selection,
        .Analytics = _analytics.Events(),
        .ScenesLoader = _scenesLoader,
        .Config = _pack.Game,
        .MergeChains = _mergeChains,
        .Store = *_savedStore,
        .Loop = environment.Loop,
        .Log = environment.Log,
        .Buildings = &_buildings,
        .Feeding = &_feeding,
        .Seeds = [this]() -> FlyingSeeds::ISeedsSpawner* { return _game ? _game->Seeds() : nullptr; },
    });
    _bank = std::make_unique<BankServices>(BankServices::Environment{
        _env.DataFolder, _bankSettings, _pack, _env.Store, _env.Clock, _env.Loop, _env.Log, _random, _stats,
        _playerInfo, _grid, _factories.CellItems, _grantCommitter.get(), _env.SaveFolder});
    // The records of every service before any board controller starts.
    RestoreRecords();
    _canvas.Update(_env.Renderer.OutputWidth(), _env.Renderer.OutputHeight());
    _loaderScreen = std::make_unique<LoaderScreen>(_canvas, _loader);
    _bank->Start();
    _analytics.Attribution().Start();
    // The first analytics service knows the player by the user id the game server gave (never the
    // device id, which is the credential).
    _analytics.First().SetUserProfileId(_serverUserId.GetUserId());
    // A new install learns its id from the game server after the launch.
    _subscriptions += _loader.UserIdLearned.Subscribe([this](const std::string& id)
                                                      { _analytics.First().SetUserProfileId(id); });
    _loader.Start();
}

GameApp::~GameApp()
{
    Quit();
    _soundCues.Dispose();
    // Scenes first (the game scene clears the board), then the services that hold items, so every
    // item goes before the factories it was made with.
    _subscriptions.Clear();
    _cheats.Clear();
    _game.reset();
    _bankInterface.reset();
    _languageInterface.reset();
    _interface.reset();
    _story->Dispose();
    _cooking.Dispose();
    _buildings.StopGeneration();
    // The records listen to the bank's services: they go first.
    _records.clear();
    _bank.reset();
    _playerInfo.Dispose();
    _storehouse.Dispose();
    _appearance.Dispose();
    _grid.Clear();
}

void GameApp::Quit()
{
    _quitRequested = true;
    if (_save)
    {
        _save->Dispose();
    }
}

void GameApp::TellNotSaved()
{
    if (!std::exchange(_notSavedToTell, false))
        return;
    _gameMessages.SendGameMessage(_languages.GetTranslation(NotSavedCaptionKey),
                                  _languages.GetTranslation(NotSavedTextKey),
                                  _languages.GetTranslation(NotSavedButtonTextKey), GameMessageSender::Grid);
}

bool GameApp::ChooseLanguage(Platform::LanguageSwitch& languages, const Environment& environment)
{
    for (const auto& [code, table] : environment.Pack.Translations)
    {
        languages.Add(code, table);
    }
    std::string code;
    const char* why = "";
    if (!environment.Language.empty())
    {
        code = environment.Language;
        why = "asked for";
    }
    else if (const std::string saved = environment.Store.GetString(Ui::LanguageWindow::SavedKey);
             languages.Has(saved))
    {
        code = saved;
        why = "chosen";
    }
    else
    {
        code = Platform::SystemLanguage::Choose(environment.SystemLanguages, languages.Codes());
        why = "the system's";
    }
    if (!languages.Select(code))
    {
        environment.Log.Error("No texts for the language \"" + code + "\": the game speaks English");
        languages.Select("en");
        return false;
    }
    environment.Log.Info("Language " + code + " (" + why + ")");
    return true;
}

void GameApp::CreateInterface()
{
    Ui::UiController::Services ui{
        .Tweens = _tweener,
        .Loop = _env.Loop,
        .Log = _env.Log,
        .Texts = _languages,
        .Store = *_savedStore,
        .PlayerInfo = _playerInfo,
        .Storehouse = _storehouse,
        .GameMessages = _gameMessages,
        .Selection = _selection,
        .Board = _grid,
        .CellsUnlocking = _cellUnlocking,
        .SellingItems = _sellingItems,
        .Config = _pack.Game,
        .ItemsInfo = _pack.ItemsInfo,
        .Values = _pack.Values,
        .Prices = _pack.Prices,
        .MergeChains = _mergeChains,
        .LevelupRewards = _pack.LevelupRewards,
        .MessagesConfig = _pack.GameMessages,
        .Sprites = _spritesConfig,
        .Sound = &_sound,
        .Tutorial = &_story->TutorialState(),
        // A story game's tutorial reveals the pot and storage buttons; a level of one's own shows them.
        .HasTutorial = FindTaskGraph(_env.FirstScene.Name) != nullptr,
        .Buildings = &_buildings,
        .Cooking = &_cooking,
        .Feeding = &_feeding,
        .Recipes = &_pack.Recipes,
        .ContentUnlocker = &_contentUnlocker,
    };
    _interface = std::make_unique<InterfaceScene>(ui);
    // The board's items are drawn by figures of the item rig.
    AnimatedViewsFactory::Install(_interface->ItemViews,
                                  {.SpritesConfig = _spritesConfig,
                                   .Config = _pack.Game,
                                   .ItemsAnimations = _pack.ItemsAnimations,
                                   .Rig = _pack.Skeletons.FindRig(_pack.ItemsAnimations._rig),
                                   .Tweener = _tweener,
                                   .Loop = _env.Loop,
                                   .Log = _env.Log,
                                   .Random = &_random,
                                   .Pots = &_pots});
    auto& controller = _interface->Ui;
    _interface->Story = std::make_unique<StoryInterface>(StoryInterface::Services{
        .Ui = controller,
        .TasksSystem = _story->Tasks(),
        .FindSelect = _story->Find(),
        .TutorialState = _story->TutorialState(),
        .Checker = _requiredResources,
        .PlayerInfo = _playerInfo,
        .GameMessages = _gameMessages,
        .Selection = _selection,
        .Sprites = _spritesConfig,
        .Texts = _languages,
        .Tweens = _tweener,
        .Loop = _env.Loop,
        .SellingItems = _sellingItems,
        .CellItems = _factories.CellItems,
        .Board = _grid,
        .CellsUnlocking = _cellUnlocking,
        .Houses = _story->Houses(),
        .Buildings = &_buildings,
        .Cooking = &_cooking,
        .Feeding = &_feeding,
        .ItemsInfo = &_pack.ItemsInfo,
        .MergeChains = &_mergeChains,
        .BuildingProgressTask = StoryInterface::FirstUpgradeTask(_pack.TaskGraphs, _env.FirstScene.Name),
        // The tutorial's scripts name the task that leads the player into the tasks window.
        .TasksWindowTutorialTask = {},
    });
    controller.Start();
    _interface->Story->Start();
    controller.AttachScenesLoader(_scenesLoader);
    controller.FrameTime().Show = _env.ShowFrameTime;
    // The loader covers the screen until Play.
    controller.HideHud();
    _subscriptions += controller.QuitRequested.Subscribe([this] { _quitRequested = true; });
    _bankInterface = std::make_unique<BankInterface>(BankInterface::Services{
        controller, *_bank, _tweener, _env.Log, _languages, _spritesConfig, _pack, *_savedStore, _playerInfo,
        _gameMessages, _grid, _factories});
    _bankInterface->Start();
    _languageInterface = std::make_unique<LanguageInterface>(
        LanguageInterface::Services{controller, _languages, _tweener, _env.Store, _env.Renderer});
    _interface->Story->ShowUntakenBonuses(_bank->Bonuses(), _bankInterface->TakeBonuses());
}

bool GameApp::CheatUpgrade(HouseId houseId, int32_t seconds, std::string& whyNot)
{
    BuildingConfig* house = _buildings.Find(houseId);
    if (house == nullptr)
    {
        whyNot = "there is no house " + HouseIdToName(houseId);
        return false;
    }
    if (house->IsUpgradeInProgress())
    {
        whyNot = HouseIdToName(houseId) + " is upgrading already";
        return false;
    }
    const int32_t next = house->CurrentLevel() + 1;
    if (next > 18)
    {
        whyNot = HouseIdToName(houseId) + " is at its last level";
        return false;
    }
    // As an upgrade task does: to the grade and stars of the next level.
    _cheats.Spawn(house->LevelUp(seconds, BuildingConfig::GetGradeFromLevel(next), BuildingConfig::GetSubgradeFromLevel(next)));
    return true;
}

void GameApp::OnFocusLost()
{
    // As a phone's pause: every record is saved now, stamped with this moment.
    _save->OnApplicationFocus(false);
}

void GameApp::OnFocusGained()
{
    // As a phone's resume: the save system catches up the time away once, from the saved records
    // (houses, workshops, energy, pots, hunger, the ads' periods).
    _save->OnApplicationFocus(true);
    if (_game)
    {
        _game->Controller().OnApplicationFocus(true);
    }
    _analytics.Attribution().OnApplicationPause(false);
}

void GameApp::RestoreRecords()
{
    _records.push_back(std::make_unique<Save::BuildingsSaveRecord>(_buildings, _env.Log));
    _records.push_back(std::make_unique<Save::PotsSaveRecord>(_cooking, _factories.CellItems, _env.Log));
    _records.push_back(std::make_unique<Save::FeedingSaveRecord>(_feeding, _env.Log));
    _records.push_back(std::make_unique<Save::BonusesSaveRecord>(_bank->Bonuses()));
    _records.push_back(std::make_unique<Save::PurchaseLedgerSaveRecord>(_bank->Ledger()));
    _records.push_back(std::make_unique<Save::AdsSaveRecord>(_bank->Ads()));
    for (const auto& record : _records)
    {
        _save->AddRecord(*record);
    }
    // The pot's item on the restored board is the pot's own again.
    _save->SetPotRestored(
        [this](const std::shared_ptr<CellItem>& item)
        {
            if (!_pots.Pots().empty())
            {
                _pots.Pots().front()->SetPotCellItem(item);
            }
        });
    _save->LoadRecords();
    // An upgrade under way when the game stopped runs on (an upgrade task resuming takes it over);
    // one whose time ran out while away completes now.
    for (BuildingConfig* house : _buildings.Houses())
    {
        if (house->IsUpgradeInProgress() && !house->IsUpgradeLoopRunning())
        {
            const int32_t next = house->CurrentLevel() + 1;
            _cheats.Spawn(house->LevelUp(house->RemainUpgradeTime(), BuildingConfig::GetGradeFromLevel(next),
                                         BuildingConfig::GetSubgradeFromLevel(next)));
        }
    }
}

Ui::UiController* GameApp::Interface()
{
    return _interface ? &_interface->Ui : nullptr;
}

void GameApp::ListenForSoundCues()
{
    _soundCues.PlayOn(_grid.ItemsProducedByMerge(), SoundEffect::Merge,
                      [](const Grid::CellItemList& items) { return !items.empty(); });
    _soundCues.PlayOn(_grid.ItemProduced(), SoundEffect::Produce);
    _soundCues.PlayOn(_gameMessages.GameMessageSent(), SoundEffect::Refusal);
    _soundCues.PlayOn(_cellUnlocking.CellUnlocked(), SoundEffect::Unlock);
    _soundCues.PlayOn(_storehouse.SlotUnlocked(), SoundEffect::Unlock);
    // The level-up popup plays its own sound when it opens. Coins are heard only when they grow
    // (spending is silent).
    _coinsHeard = _stats.Coins();
    _soundCues.PlayOn(_stats.Changed, SoundEffect::Coin,
                      [this]
                      {
                          const bool gained = _stats.Coins() > _coinsHeard;
                          _coinsHeard = _stats.Coins();
                          return gained;
                      });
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
            CreateInterface();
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
    std::set<Platform::CellPosition> mapCells;
    for (const auto& [position, tile] : scene->LevelMap.Level)
        mapCells.insert(position);
    _save->SetActiveScene(scene->Name, std::move(mapCells));
    GameScene::Services services{
        .Board = _grid,
        .Factories = _factories,
        .Stats = _stats,
        .PlayerInfo = _playerInfo,
        .CellsUnlocking = _cellUnlocking,
        .Storehouse = _storehouse,
        .SellingItems = _sellingItems,
        .GameMessages = _gameMessages,
        .Selection = _selection,
        .Pack = _pack,
        .Texts = _languages,
        .Scene = *scene,
        .SpritesConfig = _spritesConfig,
        .Interface = *_interface,
        .Story = *_story,
        // A level given on the command line has no graph: it plays without the content's story.
        .Graph = FindTaskGraph(scene->Name),
        .Save = *_save,
        .Renderer = _env.Renderer,
        .Tweener = _tweener,
        .Loop = _env.Loop,
        .Log = _env.Log,
        .Store = *_savedStore,
        .Random = _random,
        .UseContentCamera = _env.UseContentCamera || scene != &_env.FirstScene,
        .Buildings = &_buildings,
        .Cooking = &_cooking,
        .Feeding = &_feeding,
        .Spawners = _env.Spawners,
    };
    _game = std::make_unique<GameScene>(services);
    _gameSceneIndex = sceneIndex;
    _game->Start();
    TellNotSaved();
    // The saved sound switches, or the defaults; playing music is not restarted by the next scene.
    if (_save->SoundSettingsSaved())
    {
        _save->LoadSoundsSettings();
    }
    else
    {
        _sound.Start();
    }
    const int64_t deadline = _env.Loop.NowMs() + MaxStartMs;
    while (_game && !_game->IsLoaded() && _env.Loop.NowMs() < deadline)
    {
        co_await _env.Loop.Yield();
    }
    if (_game && !_game->IsLoaded())
    {
        _env.Log.Error(Platform::Format("The board of scene {0} did not load", sceneIndex));
    }
}

const Config::TaskGraphConfig* GameApp::FindTaskGraph(const std::string& sceneName) const
{
    for (const auto& graph : _pack.TaskGraphs)
    {
        if (graph.Scene == sceneName)
        {
            return &graph;
        }
    }
    return nullptr;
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
    if (_quitRequested)
    {
        return false;
    }
    if (const auto* window = std::get_if<Platform::WindowEvent>(&event))
    {
        switch (window->Kind)
        {
        case Platform::WindowEventKind::Quit: _quitRequested = true; return false;
        case Platform::WindowEventKind::Resized:
            if (_game)
            {
                _game->SetViewport(window->Width, window->Height);
            }
            break;
        case Platform::WindowEventKind::FocusLost:
            _canvas.CancelPointers();
            if (_interface)
            {
                _interface->Ui.Canvas().CancelPointers();
            }
            OnFocusLost();
            break;
        case Platform::WindowEventKind::FocusGained:
            OnFocusGained();
            break;
        }
        return true;
    }
    // The loader's screen first, then the interface: pointers that start on one of them stay there;
    // the rest are the board's. The interface sees the board's pointers too (that is how the
    // storage button knows a held item is over it), without taking them.
    if (const auto* pointer = std::get_if<Platform::PointerEvent>(&event))
    {
        if (!_canvas.HandlePointer(*pointer) && _interface && !_interface->Ui.HandlePointer(*pointer))
        {
            _interface->UserInput.Feed(event);
        }
        return !_quitRequested;
    }
    if (const auto* scroll = std::get_if<Platform::ScrollEvent>(&event))
    {
        if (!_canvas.HandleScroll(*scroll) && _interface && !_interface->Ui.HandleScroll(*scroll))
        {
            _interface->UserInput.Feed(event);
        }
        return true;
    }
    if (const auto* key = std::get_if<Platform::KeyEvent>(&event))
    {
        if (_interface)
        {
            _interface->Ui.HandleKey(*key);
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
        auto& ui = _interface->Ui;
        // The HUD follows the loader's screen when it comes or goes; in between the windows show
        // and hide it (a dialog hides it while it is up).
        const bool loaderVisible = _loaderScreen->IsVisible();
        if (loaderVisible != _loaderWasVisible)
        {
            _loaderWasVisible = loaderVisible;
            if (loaderVisible)
            {
                ui.HideHud();
            }
            else if (!_interface->Story->HidesHud())
            {
                ui.ShowHud();
            }
        }
        ui.Update(dtMs);
        _interface->ItemViews.Update(dtMs);
        _interface->Story->Update(dtMs);
    }
    if (_game)
    {
        _game->Update(dtMs);
    }
    if (_bankInterface)
    {
        _bankInterface->Update();
    }
}

void GameApp::Draw()
{
    auto& renderer = _env.Renderer;
    renderer.Clear(Background);
    if (_game)
    {
        _game->Draw();
    }
    // Over the board: the interface with the drag image, the items flying to its counters, then
    // the loader's screen while it shows.
    if (_interface)
    {
        _interface->Ui.Draw(renderer);
    }
    if (_game)
    {
        _game->DrawFlights();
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
        _loader.ButtonPlayClicked();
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
    dump["ui"] = _interface ? _interface->Ui.DescribeForDump() : nlohmann::ordered_json(nullptr);
    if (_interface)
    {
        // What `press` would act on: the loader's buttons while its screen is up.
        dump["ui"]["pressable"] =
            _loaderScreen->IsVisible() ? PressableDump::Names(_canvas) : PressableDump::Names(_interface->Ui);
        _interface->Story->AddWindowsToDump(dump["ui"]);
        auto story = _interface->Story->DescribeForDump();
        dump["tasks"] = std::move(story["tasks"]);
        dump["dialog"] = std::move(story["dialog"]);
        dump["tutorial"] = std::move(story["tutorial"]);
        if (_game)
        {
            _game->AddTutorialToDump(dump["tutorial"]);
        }
    }
    dump["houses"] = FarmDump::Houses(_buildings, _game.get());
    dump["characters"] = FarmDump::Characters(_feeding, _game.get());
    dump["records"] = RecordsDump::Describe(_stats, _storehouse, _buildings, _pots, _feeding, _env.Clock.LocalNow());
    if (_bankInterface)
    {
        _bankInterface->AddToDump(dump);
    }
    if (_languageInterface && dump["ui"].is_object())
    {
        _languageInterface->AddToDump(dump["ui"]);
    }
    LivingBoardDump::Add(_game.get(), dump);
    dump["camera"] = CameraDump::Describe(_game.get());
    dump["note"] = _game && _game->Note().IsShown() ? nlohmann::ordered_json(_game->Note().Text())
                                                    : nlohmann::ordered_json(nullptr);
    return dump;
}

bool GameApp::PressButton(std::string_view name, std::string& whyNot)
{
    // The loader's buttons while its screen is up, the interface's otherwise.
    if (_loaderScreen->IsVisible() || !_interface)
    {
        if (_canvas.FindByName(name) != nullptr)
        {
            whyNot = _canvas.PressByName(name);
            _loaderScreen->Refresh();
            return whyNot.empty();
        }
    }
    if (!_interface)
    {
        whyNot = "there is no button \"" + std::string(name) + "\" (the interface has not loaded)";
        return false;
    }
    return _interface->Ui.PressByName(name, &whyNot);
}

} // namespace Hearthly::Merge::App
