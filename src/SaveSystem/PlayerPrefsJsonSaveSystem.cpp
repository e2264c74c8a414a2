#include "SaveSystem/PlayerPrefsJsonSaveSystem.h"

#include "CellUnlockingSystem/CellUnlockingSystem.h"
#include "ContentUnlocker/ContentUnlocker.h"
#include "Core/VersionProvider.h"
#include "GameModel/Cell.h"
#include "GameModel/CellItem.h"
#include "GameModel/Grid.h"
#include "GameModel/IWorkshop.h"
#include "GridItemsAppearenceChecker/IGridItemsAppearence.h"
#include "Platform/Format.h"
#include "Platform/IClock.h"
#include "Platform/IFileSystem.h"
#include "Platform/IKeyValueStore.h"
#include "Platform/ILog.h"
#include "Platform/Scheduler.h"
#include "Platform/WorkerPool.h"
#include "PlayerStats/PlayerStats.h"
#include "SaveSystem/GridJsonWriter.h"
#include "SaveSystem/ISaveMirror.h"
#include "SaveSystem/ISaveRecord.h"
#include "SaveSystem/PlayerStatsJsonReader.h"
#include "SaveSystem/PlayerStatsJsonWriter.h"
#include "SaveSystem/SaveKeys.h"
#include "SaveSystem/SmallRecordsJson.h"
#include "SaveSystem/StorehouseJson.h"
#include "ScenesLoader/IScenesLoader.h"
#include "SoundManager/SoundManager.h"
#include "Storehouse/StoreHouse.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

namespace Hearthly::Merge::Save
{

namespace fs = std::filesystem;

namespace
{
constexpr int32_t MaxUnlockedCells = 100'000;

std::string GridObjectKey(const std::string& scene)
{
    return "Grid_" + scene;
}

std::string RevisionKey(const std::string& scene)
{
    return "GridRevision_" + scene + "_1.07";
}

// The server's revision of the device's last board it confirmed: a server copy above it was
// written by another install of the account.
std::string ServerRevisionKey(const std::string& scene)
{
    return "GridServerRevision_" + scene + "_1.07";
}

// The server's copy of the player record.
constexpr const char* PlayerInfoObject = "PlayerInfo";

// Set while a game begun without seeing the server's copy may not upload.
std::string UploadBlockedKey(const std::string& scene)
{
    return "GridUploadBlocked_" + scene + "_1.07";
}
} // namespace

PlayerPrefsJsonSaveSystem::PlayerPrefsJsonSaveSystem(Services services)
    : _s(services), _itemReader(services.Config, services.Chests), _gridReader(_itemReader),
      _pathToSaveFolder(services.PersistentDataPath / SaveKeys::SavesFolder / std::string(VersionProvider::Version)),
      _scope(&services.Log)
{
    if (_s.Mirror != nullptr)
    {
        // The server holds the revision it confirmed: the device copy is then no longer newer.
        _alwaysSubscriptions += _s.Mirror->Confirmed().Subscribe(
            [this](const std::string& key, int64_t revision, int64_t serverRevision)
            {
                // Only the very revision last committed: an older confirmation says nothing of it.
                if (!_scene.empty() && key == GridObjectKey(_scene) &&
                    _s.Store.GetInt(RevisionKey(_scene), 0) == revision && !_unwritten && !_boardDirty)
                {
                    StageInt(SaveKeys::PrevSaveLocal(_scene), 0);
                    StageInt(ServerRevisionKey(_scene), static_cast<int32_t>(serverRevision));
                }
            });
    }
}

PlayerPrefsJsonSaveSystem::~PlayerPrefsJsonSaveSystem()
{
    _scope.Clear();
}

void PlayerPrefsJsonSaveSystem::AddRecord(ISaveRecord& record)
{
    const size_t index = _records.size();
    _records.push_back(&record);
    _recordsDirty.push_back(0);
    // Records of other services are saved for the whole life of the save system, between scenes too.
    _alwaysSubscriptions += record.Changed().Subscribe(
        [this, index]
        {
            if (!_isRestoring && !_isDisposed)
            {
                _recordsDirty[index] = 1;
            }
        });
}

void PlayerPrefsJsonSaveSystem::SetActiveScene(std::string sceneName, std::set<Platform::CellPosition> mapCells)
{
    _scene = std::move(sceneName);
    _mapCells = std::move(mapCells);
    _boardPrepared = false;
    _preparedBoard.reset();
}

fs::path PlayerPrefsJsonSaveSystem::BoardFilePath(const std::string& scene) const
{
    return _pathToSaveFolder / (scene + ".json");
}

// --- records -------------------------------------------------------------------------------------

void PlayerPrefsJsonSaveSystem::StageString(const std::string& key, std::string value)
{
    if (!SaveKeys::IsVersioned(key))
    {
        _stage[SaveKeys::VersionMarker(key)] = std::string(VersionProvider::Version);
    }
    _stage[key] = std::move(value);
}

void PlayerPrefsJsonSaveSystem::StageInt(const std::string& key, int32_t value)
{
    if (!SaveKeys::IsVersioned(key))
    {
        _stage[SaveKeys::VersionMarker(key)] = std::string(VersionProvider::Version);
    }
    _stage[key] = value;
}

void PlayerPrefsJsonSaveSystem::StageDelete(const std::string& key)
{
    _stage[key] = std::monostate{};
}

void PlayerPrefsJsonSaveSystem::MarkDirty(OwnRecord record)
{
    _ownDirty[static_cast<size_t>(record)] = true;
}

bool PlayerPrefsJsonSaveSystem::AnyDirty() const
{
    return std::find(_ownDirty.begin(), _ownDirty.end(), true) != _ownDirty.end() ||
           std::find(_recordsDirty.begin(), _recordsDirty.end(), 1) != _recordsDirty.end();
}

void PlayerPrefsJsonSaveSystem::StageDirty()
{
    // Each flag is cleared before its record is written: a change raised meanwhile marks it again.
    for (size_t i = 0; i < _ownDirty.size(); ++i)
    {
        if (!std::exchange(_ownDirty[i], false))
            continue;
        switch (static_cast<OwnRecord>(i))
        {
        case OwnRecord::GridAppearence:
            StageString(SaveKeys::GridAppearenceKey, SmallRecordsJson::WriteGridAppearence(_s.Appearence.Model()));
            break;
        case OwnRecord::PlayerInfo:
            StagePlayerInfo();
            break;
        case OwnRecord::Storehouse:
            StageStorehouse();
            break;
        case OwnRecord::ContentUnlocker:
            StageString(SaveKeys::ContentUnlockerKey, SmallRecordsJson::WriteContentUnlocker(_s.ContentUnlocker));
            break;
        case OwnRecord::Sounds:
            StageString(SaveKeys::SoundsKey, SmallRecordsJson::WriteSounds(_s.Sound));
            break;
        case OwnRecord::UnlockedCells:
            StageInt(SaveKeys::UnlockedCellsCount, _s.CellsUnlocking.UnlockedCellsCount());
            break;
        case OwnRecord::Count:
            break;
        }
    }
    for (size_t i = 0; i < _records.size(); ++i)
    {
        if (!std::exchange(_recordsDirty[i], 0))
            continue;
        ISaveRecord& record = *_records[i];
        StageString(record.Key(), record.Write(_s.Clock.LocalNow()));
    }
}

void PlayerPrefsJsonSaveSystem::StagePlayerInfo()
{
    StageString(SaveKeys::PlayerInfoKey, PlayerStatsJsonWriter::Write(_s.Stats, _s.Clock.LocalNow()));
}

void PlayerPrefsJsonSaveSystem::StageStorehouse()
{
    StageInt(SaveKeys::StorehouseTutorialShownKey, _s.Storehouse.IsSkipped() ? 1 : 0);
    StageString(SaveKeys::StorehouseKey, StorehouseJson::Write(_s.Storehouse.Resources()));
}

void PlayerPrefsJsonSaveSystem::StageAllRecords()
{
    StagePlayerInfo();
    StageStorehouse();
    StageString(SaveKeys::ContentUnlockerKey, SmallRecordsJson::WriteContentUnlocker(_s.ContentUnlocker));
    StageString(SaveKeys::GridAppearenceKey, SmallRecordsJson::WriteGridAppearence(_s.Appearence.Model()));
    StageString(SaveKeys::SoundsKey, SmallRecordsJson::WriteSounds(_s.Sound));
    StageInt(SaveKeys::UnlockedCellsCount, _s.CellsUnlocking.UnlockedCellsCount());
    for (ISaveRecord* record : _records)
    {
        StageString(record->Key(), record->Write(_s.Clock.LocalNow()));
    }
}

std::optional<std::string> PlayerPrefsJsonSaveSystem::CurrentString(const std::string& key) const
{
    for (const Stage* stage : {&_stage, &_inFlight})
    {
        if (auto found = stage->find(key); found != stage->end())
        {
            if (const auto* text = std::get_if<std::string>(&found->second))
                return *text;
            return std::nullopt;
        }
    }
    if (!_s.Store.HasKey(key))
        return std::nullopt;
    return _s.Store.GetString(key);
}

bool PlayerPrefsJsonSaveSystem::HasCurrentVersion(const std::string& key) const
{
    if (SaveKeys::IsVersioned(key))
        return true;
    return CurrentString(SaveKeys::VersionMarker(key)) == std::string(VersionProvider::Version);
}

void PlayerPrefsJsonSaveSystem::KeepRecordAside(const std::string& key, const std::string& text,
                                                const std::string& problem)
{
    const std::string aside = key + ".broken-" + TimestampForName();
    _s.Log.Error(Platform::Format("Saved record {0} can not be read ({1}); kept aside as {2}", key, problem, aside));
    _s.Store.SetString(aside, text);
    _s.Store.DeleteKey(key);
    _s.Store.Flush();
}

std::string PlayerPrefsJsonSaveSystem::TimestampForName() const
{
    const auto now = _s.Clock.LocalNow();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    return buffer;
}

void PlayerPrefsJsonSaveSystem::LoadRecords()
{
    if (_recordsLoaded)
        return;
    _recordsLoaded = true;
    // A write cut off by a crash leaves its temporary file; nothing ever reads one.
    for (const auto& name : _s.Files.ListFiles(_pathToSaveFolder))
    {
        if (name.starts_with(".") && name.find(".json.tmp-") != std::string::npos)
            _s.Files.Remove(_pathToSaveFolder / name, nullptr);
    }
    _isRestoring = true;
    // The houses' restored levels are already counted in the saved slots.
    _s.ContentUnlocker.SetRestoring(true);
    std::string error;

    // 1. Unlocked cells.
    if (_s.Store.HasKey(SaveKeys::UnlockedCellsCount) && HasCurrentVersion(SaveKeys::UnlockedCellsCount))
    {
        const int32_t count = _s.Store.GetInt(SaveKeys::UnlockedCellsCount, -1);
        if (count >= 0 && count <= MaxUnlockedCells)
            _s.CellsUnlocking.SetUnlockedCellsCount(count);
        else
            KeepRecordAside(SaveKeys::UnlockedCellsCount, std::to_string(count), "count out of range");
    }
    // 2. The kinds that have appeared.
    if (auto text = CurrentString(SaveKeys::GridAppearenceKey); text && HasCurrentVersion(SaveKeys::GridAppearenceKey))
    {
        if (auto model = SmallRecordsJson::ReadGridAppearence(*text, SaveKeys::GridAppearenceKey, error))
            _s.Appearence.SetModel(std::move(*model));
        else
            KeepRecordAside(SaveKeys::GridAppearenceKey, *text, error);
    }
    // 3. (Pots are records of their own service.) 4. The player's counters, before any board
    //    controller starts, so the board's first view and checks see them.
    LoadPlayerInfoFromSave(false);
    // 6. Storage slots.
    if (auto text = CurrentString(SaveKeys::ContentUnlockerKey))
    {
        if (auto slots = SmallRecordsJson::ReadContentUnlocker(*text, SaveKeys::ContentUnlockerKey, error))
            _s.ContentUnlocker.SetUnlockedStorageSlots(*slots);
        else
            KeepRecordAside(SaveKeys::ContentUnlockerKey, *text, error);
    }
    _s.Storehouse.Update();
    // 7. The storehouse.
    if (auto text = CurrentString(SaveKeys::StorehouseKey))
        RestoreStorehouse(*text);
    // The records of other services (houses, pots, feeding, tasks) in their order.
    for (ISaveRecord* record : _records)
    {
        const std::string key = record->Key();
        auto text = CurrentString(key);
        if (!text || !HasCurrentVersion(key))
            continue;
        if (!record->Read(*text, _s.Clock.LocalNow(), error))
            KeepRecordAside(key, *text, error);
    }
    _s.ContentUnlocker.SetRestoring(false);
    _isRestoring = false;
}

void PlayerPrefsJsonSaveSystem::LoadPlayerInfoFromSave(bool restoreOnlyEnergy)
{
    if (auto text = CurrentString(SaveKeys::PlayerInfoKey))
        RestorePlayerInfo(*text, restoreOnlyEnergy);
    else
        _playerInfoProblem = "no record " + std::string(SaveKeys::PlayerInfoKey);
}

void PlayerPrefsJsonSaveSystem::RestorePlayerInfo(const std::string& text, bool restoreOnlyEnergy)
{
    std::string error;
    auto saved = PlayerStatsJsonReader::Read(text, SaveKeys::PlayerInfoKey, error);
    if (!saved)
    {
        _playerInfoProblem = "its record can not be read";
        KeepRecordAside(SaveKeys::PlayerInfoKey, text, error);
        return;
    }
    _playerInfoRestored = true;
    const bool wasRestoring = std::exchange(_isRestoring, true);
    auto& stats = _s.Stats;
    if (!restoreOnlyEnergy)
    {
        stats.SetXP(saved->XP);
        stats.SetPlayerLevel(saved->PlayerLevel);
        stats.SetGems(saved->Gems);
        stats.SetCoins(saved->Coins);
        stats.TmpXp = saved->TmpXp;
        stats.SetNextLevelThreshold(saved->NextLevelThreshold);
        stats.SaveTime = saved->SaveTime;
    }
    stats.SetEnergy(PlayerStatsJsonReader::EnergyAfter(*saved, _s.Clock.LocalNow()));
    _isRestoring = wasRestoring;
}

void PlayerPrefsJsonSaveSystem::RestoreStorehouse(const std::string& text)
{
    std::string error;
    auto items = StorehouseJson::Read(text, SaveKeys::StorehouseKey, _itemReader, error);
    if (!items)
    {
        KeepRecordAside(SaveKeys::StorehouseKey, text, error);
        return;
    }
    _s.Storehouse.SetSkippedWithoutEvent(_s.Store.GetInt(SaveKeys::StorehouseTutorialShownKey, 0) == 1);
    for (const auto& saved : *items)
        _s.Storehouse.AddResource(CellItemJsonReader::Restore(*saved, _s.CellItems, _potRestored));
    _s.Storehouse.Update();
}

bool PlayerPrefsJsonSaveSystem::SoundSettingsSaved() const
{
    return CurrentString(SaveKeys::SoundsKey).has_value() && HasCurrentVersion(SaveKeys::SoundsKey);
}

void PlayerPrefsJsonSaveSystem::LoadSoundsSettings()
{
    auto text = CurrentString(SaveKeys::SoundsKey);
    if (!text || !HasCurrentVersion(SaveKeys::SoundsKey))
        return;
    std::string error;
    auto switches = SmallRecordsJson::ReadSounds(*text, SaveKeys::SoundsKey, error);
    if (!switches)
    {
        KeepRecordAside(SaveKeys::SoundsKey, *text, error);
        return;
    }
    _isRestoring = true;
    _s.Sound.Init(SoundManager::Record(switches->IsSoundEnabled, switches->IsMusicEnabled));
    _isRestoring = false;
}

std::string PlayerPrefsJsonSaveSystem::GetUserId() const
{
    return _s.Mirror != nullptr && _s.Mirror->IsLoggedIn() ? _s.Mirror->UserId() : std::string();
}

std::vector<std::string> PlayerPrefsJsonSaveSystem::PreviousInstalledVersions() const
{
    std::vector<std::string> folders;
    const fs::path saves = _s.PersistentDataPath / SaveKeys::SavesFolder;
    for (const auto& name : _s.Files.ListDirectories(saves))
    {
        // The current version's own folder is no earlier installation.
        if (name != VersionProvider::Version)
            folders.push_back((saves / name).string());
    }
    return folders;
}

void PlayerPrefsJsonSaveSystem::CompleteTutorial()
{
    StageInt(SaveKeys::TutorialCompleted, 1);
}

bool PlayerPrefsJsonSaveSystem::IsTutorialCompleted() const
{
    for (const Stage* stage : {&_stage, &_inFlight})
        if (auto found = stage->find(SaveKeys::TutorialCompleted); found != stage->end())
            return !std::holds_alternative<std::monostate>(found->second);
    return _s.Store.HasKey(SaveKeys::TutorialCompleted);
}

// --- the board -----------------------------------------------------------------------------------

std::optional<fs::path> PlayerPrefsJsonSaveSystem::MoveBoardAside(const fs::path& path, const char* suffix,
                                                                  std::string& error) const
{
    const std::string base = path.string() + suffix + TimestampForName();
    fs::path aside = base;
    for (int attempt = 1; _s.Files.Exists(aside); ++attempt)
        aside = base + "-" + std::to_string(attempt);
    if (!_s.Files.MoveAside(path, aside, &error))
        return std::nullopt;
    return aside;
}

void PlayerPrefsJsonSaveSystem::KeepBoardAside(const fs::path& path, const std::string& problem) const
{
    std::string error;
    if (auto aside = MoveBoardAside(path, ".broken-", error))
        _s.Log.Error("Unable to deserialize grid. " + problem + "; kept aside as " + aside->string());
    else
        _s.Log.Error("Unable to deserialize grid. " + problem + "; it could not be kept aside (" + error +
                     "), so it is left as it is and not read");
}

std::optional<std::vector<SavedCell>> PlayerPrefsJsonSaveSystem::ReadBoard(std::string_view text,
                                                                          const std::string& source,
                                                                          bool serverObject, std::string& error) const
{
    std::vector<std::string> dropped;
    auto cells = serverObject ? _gridReader.ReadServerObject(text, source, error, &dropped)
                              : _gridReader.Read(text, source, error, &dropped);
    if (!cells)
        return std::nullopt;
    if (!GridJsonReader::Fits(*cells, _mapCells, source, error))
        return std::nullopt;
    if (!dropped.empty())
        _s.Log.Error(Platform::Format("{0} saved items can not be read and are left out, the rest of the board is kept "
                                      "(first: {1})",
                                      dropped.size(), dropped.front()));
    return cells;
}

void PlayerPrefsJsonSaveSystem::PrepareBoard() const
{
    if (_boardPrepared)
        return;
    _boardPrepared = true;
    _preparedBoard.reset();
    const fs::path path = BoardFilePath(_scene);
    std::string error;
    // A save point whose file was not written before the game stopped: finish it first.
    const std::string journal = SaveKeys::GridJournal(_scene);
    if (_s.Store.HasKey(journal))
    {
        const std::string text = _s.Store.GetString(journal);
        if (auto cells = ReadBoard(text, journal, false, error))
        {
            // The journal is the save point whatever the file holds: the records committed with it
            // belong to this board, not to an older file. It stays until a file write succeeds.
            if (!_s.Files.CreateDirectories(path.parent_path(), &error) || !_s.Files.WriteAtomic(path, text, &error))
                _s.Log.Error("Can not finish the last board save (" + error + "); it is played from the store");
            _preparedBoard = std::move(cells);
            return;
        }
        _s.Log.Error("The journal of the last board save can not be read: " + error);
    }
    if (!_s.Files.Exists(path))
        return;
    if (!_s.Store.IsPersistent())
    {
        // The counters and the story can not be read: the game is played fresh, and the board
        // file, which may well be fine, is left for a start that can read the store again.
        _s.Log.Error("The saved game's store can not be opened; the game starts fresh and the board file " +
                     path.string() + " is left as it is");
        return;
    }
    auto text = _s.Files.ReadAll(path, &error);
    if (!text)
    {
        _s.Log.Error("Unable to deserialize grid. " + error);
        return;
    }
    _preparedBoard = ReadBoard(*text, path.string(), false, error);
    if (!_preparedBoard)
    {
        KeepBoardAside(path, error);
        return;
    }
    // Every save point of a board holds the counters beside it: a store without them (emptied,
    // a record that was lost or could not be read) starts a fresh game, and so does the board.
    if (!_playerInfoRestored && !_playerInfoCommitted)
    {
        _preparedBoard.reset();
        KeepBoardAside(path, "The store holds no counters for it (" + _playerInfoProblem + ")");
    }
}

bool PlayerPrefsJsonSaveSystem::IsEmpty() const
{
    PrepareBoard();
    // With a game server and no board on the device, the server is asked for its copy first.
    return !_preparedBoard && _s.Mirror == nullptr;
}

void PlayerPrefsJsonSaveSystem::BuildBoard(const std::vector<SavedCell>& cells)
{
    _isRestoring = true;
    GridJsonReader::Build(cells, _s.Board, _s.CellItems, _potRestored);
    _isRestoring = false;
}

Platform::Task<bool> PlayerPrefsJsonSaveSystem::LoadFromSave()
{
    PrepareBoard();
    const std::string scene = _scene;
    if (_s.Mirror != nullptr)
    {
        const bool deviceNewer = _s.Store.GetInt(SaveKeys::PrevSaveLocal(scene), 1) == 1 &&
                                 HasCurrentVersion(SaveKeys::PrevSaveLocal(scene));
        // A game begun while the server's copy could not be seen is no match for that copy.
        const bool freshOffline = _s.Store.GetInt(UploadBlockedKey(scene), 0) == 1;
        const bool localReadable = _preparedBoard.has_value() && !freshOffline;
        // A readable device board that the server may not have is kept and sent, never replaced.
        if (!localReadable || !deviceNewer)
        {
            auto read = co_await _s.Mirror->Read(GridObjectKey(scene), ServerReadTimeoutMs);
            std::string error;
            const int64_t confirmed = _s.Store.GetInt(ServerRevisionKey(scene), 0);
            // A device board that reads well gives way only to a newer copy than the one the
            // server confirmed from this device.
            if (read.Known && read.Value && (!localReadable || read.Revision > confirmed))
            {
                if (auto cells = ReadBoard(*read.Value, "server " + GridObjectKey(scene), true, error))
                {
                    if (_preparedBoard)
                    {
                        // The game played here meanwhile is kept, not overwritten.
                        if (auto aside = MoveBoardAside(BoardFilePath(scene), ".offline-", error))
                            _s.Log.Info("The server's copy of the board is played; the game begun offline is kept as " +
                                        aside->string());
                        _preparedBoard.reset();
                    }
                    BuildBoard(*cells);
                    // The counters that go with that board, so the two are never of different games.
                    auto player = co_await _s.Mirror->Read(PlayerInfoObject, ServerReadTimeoutMs);
                    if (player.Known && player.Value)
                    {
                        RestorePlayerInfo(*player.Value, false);
                        StagePlayerInfo();
                    }
                    StageInt(ServerRevisionKey(scene), static_cast<int32_t>(read.Revision));
                    StageInt(SaveKeys::PrevSaveLocal(scene), 0);
                    StageDelete(UploadBlockedKey(scene));
                    co_return true;
                }
                _s.Log.Error("The server's copy of the board can not be read: " + error);
            }
            if (read.Known && !read.Value)
                StageDelete(UploadBlockedKey(scene)); // the server holds nothing: the game may upload
            else if (!localReadable)
            {
                // A fresh game uploads only once the server is known to hold nothing: it never
                // overwrites a backup it could not see, in this session or a later one.
                StageInt(UploadBlockedKey(scene), 1);
                _s.Log.Info("The server's copy of the board is not known; nothing is uploaded until it is");
            }
        }
    }
    if (!_preparedBoard)
        co_return false;
    BuildBoard(*_preparedBoard);
    co_return true;
}

bool PlayerPrefsJsonSaveSystem::IsUploadBlocked(const std::string& scene) const
{
    for (const Stage* stage : {&_stage, &_inFlight})
        if (auto found = stage->find(UploadBlockedKey(scene)); found != stage->end())
            return std::holds_alternative<int32_t>(found->second);
    return _s.Store.GetInt(UploadBlockedKey(scene), 0) == 1;
}

std::string PlayerPrefsJsonSaveSystem::GetGridJson() const
{
    return GridJsonWriter::GetGridJson(_s.Board);
}

// --- saving --------------------------------------------------------------------------------------

void PlayerPrefsJsonSaveSystem::Init()
{
    if (_isDisposed)
        return;
    _subscriptions.Clear();
    // The board is up (restored or built from the level): records that point into it are set right.
    for (ISaveRecord* record : _records)
        record->BoardLoaded();
    _isInitialized = true;
    const uint64_t loop = ++_loop;
    auto guard = [this](auto handler) {
        return [this, handler]
        {
            if (!_isRestoring && _isInitialized)
                handler();
        };
    };
    _subscriptions += _s.Board.StateChanged().Subscribe(guard([this] { OnBoardChanged(); }));
    // A change only marks its record; the record is written once, when the save point is taken, so
    // a burst of changes costs one text and every record of a save point shows one moment.
    _subscriptions += _s.Appearence.Changed().Subscribe(guard([this] { MarkDirty(OwnRecord::GridAppearence); }));
    _subscriptions += _s.Stats.Changed.Subscribe(guard([this] { MarkDirty(OwnRecord::PlayerInfo); }));
    _subscriptions += _s.Storehouse.Changed().Subscribe(guard([this] { MarkDirty(OwnRecord::Storehouse); }));
    _subscriptions += _s.ContentUnlocker.Changed().Subscribe(guard([this] { MarkDirty(OwnRecord::ContentUnlocker); }));
    _subscriptions += _s.Sound.Changed().Subscribe(guard([this] { MarkDirty(OwnRecord::Sounds); }));
    _subscriptions += _s.CellsUnlocking.CellUnlocked().Subscribe(guard([this] { MarkDirty(OwnRecord::UnlockedCells); }));
    if (_s.ScenesLoader != nullptr)
    {
        _sceneChangeSubscription = _s.ScenesLoader->SceneChangeStarted().Subscribe(
            [this]
            {
                _sceneChangeSubscription.Disconnect();
                SaveNow();
                DeInit();
            });
    }
    _scope.Spawn(SaveProcess(loop));
}

void PlayerPrefsJsonSaveSystem::DeInit()
{
    _isInitialized = false;
    _subscriptions.Clear();
}

void PlayerPrefsJsonSaveSystem::OnBoardChanged()
{
    _boardDirty = true;
}

bool PlayerPrefsJsonSaveSystem::HasPendingChanges() const
{
    return _boardDirty || AnyDirty() || !_stage.empty() || !_inFlight.empty() || _uncommitted ||
           _unwritten.has_value();
}

Platform::Task<void> PlayerPrefsJsonSaveSystem::SaveProcess(uint64_t loop)
{
    _s.Log.Info("SaveProcess start");
    // One loop at a time: a loop of an earlier Init ends at its next turn.
    while (_isInitialized && loop == _loop && !_isDisposed)
    {
        if (HasPendingChanges())
            co_await SaveTurn();
        co_await _s.Loop.Delay(LoopWaitMs);
    }
    _s.Log.Info("SaveProcess exit");
}

Platform::Task<void> PlayerPrefsJsonSaveSystem::SaveTurn()
{
    const uint64_t generation = _generation;
    // The save point: the board and the records as they stand now.
    StageDirty();
    std::optional<FileJob> board;
    if (_boardDirty && !_scene.empty())
    {
        _boardDirty = false;
        // A board is only ever committed with the counters that go with it.
        if (!HasValue(SaveKeys::PlayerInfoKey))
            StagePlayerInfo();
        // The board copied into the spare snapshot's grown buffers: no allocation per cell. A turn
        // cut off while its worker still reads keeps its snapshot; the next turn makes another.
        std::shared_ptr<BoardSnapshot> snapshot = std::move(_spareSnapshot);
        if (!snapshot)
            snapshot = std::make_shared<BoardSnapshot>();
        snapshot->Take(_s.Board);
        board = FileJob{_scene, BoardFilePath(_scene), nullptr};
        for (auto& [key, value] : _stage)
            _inFlight[key] = std::move(value);
        _stage.clear();
        // Named, not a temporary of the co_await expression: the compiler mishandles those.
        std::function<std::shared_ptr<const std::string>()> serialise = [snapshot]
        { return std::make_shared<const std::string>(snapshot->Write()); };
        auto text = co_await _s.Workers.RunAsync<std::shared_ptr<const std::string>>(std::move(serialise));
        _spareSnapshot = std::move(snapshot);
        if (generation != _generation)
            co_return; // a synchronous save took a newer save point meanwhile
        board->Text = std::move(text);
    }
    else
    {
        for (auto& [key, value] : _stage)
            _inFlight[key] = std::move(value);
        _stage.clear();
    }
    if (!Commit(_inFlight, board))
        co_return;
    if (!_unwritten)
        co_return;
    FileJob job = *_unwritten;
    auto* files = &_s.Files;
    std::function<std::string()> write = [files, job]
    {
        std::string error;
        if (!files->CreateDirectories(job.Path.parent_path(), &error) || !files->WriteAtomic(job.Path, *job.Text, &error))
            return error.empty() ? std::string("unknown error") : error;
        return std::string();
    };
    auto result = co_await _s.Workers.RunAsync<std::string>(std::move(write));
    if (generation != _generation)
        co_return;
    if (!result.empty())
    {
        if (!_reportedWriteFailure)
            _s.Log.Error("Can not write the board file (" + result + "); the save point is kept and written later");
        _reportedWriteFailure = true;
        co_return;
    }
    Written(job);
}

bool PlayerPrefsJsonSaveSystem::Commit(Stage& records, const std::optional<FileJob>& board)
{
    const auto player = records.find(SaveKeys::PlayerInfoKey);
    std::optional<std::string> playerText;
    if (player != records.end())
        if (const auto* text = std::get_if<std::string>(&player->second))
            playerText = *text;
    for (auto& [key, value] : records)
    {
        if (const auto* text = std::get_if<std::string>(&value))
            _s.Store.SetString(key, *text);
        else if (const auto* number = std::get_if<int32_t>(&value))
            _s.Store.SetInt(key, *number);
        else
            _s.Store.DeleteKey(key);
    }
    records.clear();
    if (board && board->Text)
    {
        // The device is newer than the server from this very transaction on.
        _s.Store.SetString(SaveKeys::GridJournal(board->Scene), *board->Text);
        _s.Store.SetInt(SaveKeys::PrevSaveLocal(board->Scene), 1);
        _s.Store.SetString(SaveKeys::VersionMarker(SaveKeys::PrevSaveLocal(board->Scene)),
                           std::string(VersionProvider::Version));
        _s.Store.SetInt(RevisionKey(board->Scene), _s.Store.GetInt(RevisionKey(board->Scene), 0) + 1);
        _journalsToClear.erase(board->Scene);
        _unwritten = *board;
        _uncommitted = true;
    }
    for (const auto& scene : _journalsToClear)
        _s.Store.DeleteKey(SaveKeys::GridJournal(scene));
    if (!_journalsToClear.empty())
        _uncommitted = true;
    _journalsToClear.clear();
    if (!_uncommitted && !_reportedCommitFailure)
    {
        // Nothing changed in the store (only a file write is outstanding).
    }
    if (!_s.Store.Flush())
    {
        if (!_reportedCommitFailure)
            _s.Log.Error("The save point could not be committed; it is kept and tried again");
        _reportedCommitFailure = true;
        if (!std::exchange(_toldSavingFailed, true))
            _savingFailed.Raise();
        _uncommitted = true;
        return false;
    }
    _reportedCommitFailure = false;
    _uncommitted = false;
    ++_commits;
    if (playerText)
        _playerInfoCommitted = true;
    // The player record goes to the server once it is durable here, as committed.
    if (playerText && _s.Mirror != nullptr && !_scene.empty() && !IsUploadBlocked(_scene))
        _s.Mirror->Write(PlayerInfoObject, *playerText, 0);
    return true;
}

void PlayerPrefsJsonSaveSystem::Written(const FileJob& job)
{
    _reportedWriteFailure = false;
    ++_boardWrites;
    _lastWritten = job;
    if (_unwritten && _unwritten->Text == job.Text)
        _unwritten.reset();
    _journalsToClear.insert(job.Scene);
    if (_s.Mirror != nullptr && !IsUploadBlocked(job.Scene))
    {
        // The snapshot's own text, with the revision it was committed under.
        _s.Mirror->Write(GridObjectKey(job.Scene), "{\"grid\":" + *job.Text + "}",
                         _s.Store.GetInt(RevisionKey(job.Scene), 0));
    }
}

bool PlayerPrefsJsonSaveSystem::HasValue(const std::string& key) const
{
    for (const Stage* stage : {&_stage, &_inFlight})
        if (auto found = stage->find(key); found != stage->end())
            return !std::holds_alternative<std::monostate>(found->second);
    return _s.Store.HasKey(key);
}

std::optional<int32_t> PlayerPrefsJsonSaveSystem::CurrentNumber(const std::string& key) const
{
    for (const Stage* stage : {&_stage, &_inFlight})
    {
        if (auto found = stage->find(key); found != stage->end())
        {
            if (const auto* number = std::get_if<int32_t>(&found->second))
                return *number;
            return std::nullopt;
        }
    }
    if (!_s.Store.HasKey(key))
        return std::nullopt;
    return _s.Store.GetInt(key, 0);
}

bool PlayerPrefsJsonSaveSystem::CommitAll()
{
    if (_isDisposed)
        return false;
    StageAllRecords();
    return SavePointNow();
}

void PlayerPrefsJsonSaveSystem::SaveNow()
{
    SavePointNow();
}

bool PlayerPrefsJsonSaveSystem::SavePointNow()
{
    if (_isDisposed)
        return false;
    // Whatever a turn has in flight finishes first; that turn then drops its (older) save point.
    ++_generation;
    _s.Workers.WaitIdle();
    _ownDirty[static_cast<size_t>(OwnRecord::PlayerInfo)] = false;
    StageDirty();
    StagePlayerInfo();
    std::optional<FileJob> board;
    if (_isInitialized && !_scene.empty())
    {
        // Always the board as it stands: a turn that had taken a snapshot is dropped above.
        _boardDirty = false;
        auto text = std::make_shared<const std::string>(GridJsonWriter::GetGridJson(_s.Board));
        if (_unwritten || !_lastWritten || _lastWritten->Scene != _scene || *_lastWritten->Text != *text)
            board = FileJob{_scene, BoardFilePath(_scene), std::move(text)};
    }
    for (auto& [key, value] : _stage)
        _inFlight[key] = std::move(value);
    _stage.clear();
    if (!Commit(_inFlight, board))
        return false;
    if (_unwritten)
    {
        const FileJob job = *_unwritten;
        std::string error;
        if (_s.Files.CreateDirectories(job.Path.parent_path(), &error) && _s.Files.WriteAtomic(job.Path, *job.Text, &error))
        {
            Written(job);
            // The journal is no longer needed: a last commit of its removal.
            Stage none;
            Commit(none, std::nullopt);
        }
        else
            _s.Log.Error("Can not write the board file (" + error + "); the save point is kept and written later");
    }
    // The records are durable; a board file not yet written is rolled forward from its journal.
    return true;
}

void PlayerPrefsJsonSaveSystem::OnApplicationFocus(bool hasFocus)
{
    if (_isDisposed)
        return;
    if (!hasFocus)
    {
        for (ISaveRecord* record : _records)
            record->FocusLost();
        // Every record stamped with this moment: the catch-up when focus returns counts from it.
        StageAllRecords();
        SaveNow();
        return;
    }
    StageDirty();
    const auto now = _s.Clock.LocalNow();
    // Workshops count the time away from their own SaveTime.
    for (const auto& cell : _s.Board.Cells())
    {
        const auto& item = cell->CellItem();
        if (!item)
            continue;
        if (auto workshop = item->GetAttribute<IWorkshop>(); workshop && workshop->State() == WorkshpoStates::Producing)
            workshop->ContinutProducing();
    }
    if (auto text = CurrentString(SaveKeys::PlayerInfoKey))
    {
        std::string error;
        if (auto saved = PlayerStatsJsonReader::Read(*text, SaveKeys::PlayerInfoKey, error);
            saved && saved->Energy < 100.0f && !(saved->SaveTime == Platform::LocalDateTime::MinValue()))
            _s.Stats.SetEnergy(PlayerStatsJsonReader::EnergyAfter(*saved, now));
    }
    for (ISaveRecord* record : _records)
        record->CatchUp(CurrentString(record->Key()).value_or(std::string()), now);
}

void PlayerPrefsJsonSaveSystem::Dispose()
{
    if (_isDisposed)
        return;
    _sceneChangeSubscription.Disconnect();
    SaveNow();
    DeInit();
    _isDisposed = true;
    _alwaysSubscriptions.Clear();
    _scope.Clear();
}

} // namespace Hearthly::Merge::Save
