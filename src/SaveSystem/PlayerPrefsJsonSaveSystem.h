#pragma once

#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "Platform/LocalDateTime.h"
#include "SaveSystem/BoardSnapshot.h"
#include "SaveSystem/CellItemJsonReader.h"
#include "SaveSystem/GridJsonReader.h"
#include "SaveSystem/ISaveSystem.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace Hearthly::Platform
{
class IClock;
class IFileSystem;
class IKeyValueStore;
class ILog;
class Scheduler;
class WorkerPool;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IChestsConfig;
class IConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge::GridItemsAppearence
{
class IGridItemsAppearence;
}

namespace Hearthly::Merge
{
class CellItemFactory;
class CellUnlockingSystem;
class ContentUnlocker;
class Grid;
class IScenesLoader;
class PlayerStats;
class SoundManager;
class StoreHouse;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Save
{

class ISaveMirror;
class ISaveRecord;

// The save system. Records are written into a stage when their service reports a change; the
// board is marked changed on Grid::StateChanged. Every 100 ms the save loop takes a save point:
// the board's snapshot (main thread) together with the staged records, turns the snapshot into
// text on a worker, commits records and board text to the store in one transaction, then writes
// the board file atomically on a worker. The board text stays in the store (its journal) until
// the file is known to be written, so a crash between the two is rolled forward at the next start:
// a save point is wholly there or wholly absent. Nothing is reported saved before it is durable;
// what failed stays pending and is tried again at the next turn.
class PlayerPrefsJsonSaveSystem final : public ISaveSystem
{
public:
    struct Services
    {
        Grid& Board;
        CellItemFactory& CellItems;
        const Config::IConfig& Config;
        const Config::IChestsConfig& Chests;
        PlayerStats& Stats;
        StoreHouse& Storehouse;
        Merge::ContentUnlocker& ContentUnlocker;
        CellUnlockingSystem& CellsUnlocking;
        GridItemsAppearence::IGridItemsAppearence& Appearence;
        SoundManager& Sound;
        Platform::IKeyValueStore& Store;
        Platform::IFileSystem& Files;
        Platform::WorkerPool& Workers;
        Platform::Scheduler& Loop;
        const Platform::IClock& Clock;
        Platform::ILog& Log;
        // The persistent data folder; the board files go to <it>/Saves/1.07/<scene>.json.
        std::filesystem::path PersistentDataPath;
        // May be null: the save system then stops saving only through DeInit.
        IScenesLoader* ScenesLoader = nullptr;
        // May be null: no game server.
        ISaveMirror* Mirror = nullptr;
    };

    // The save loop's poll.
    static constexpr int64_t LoopWaitMs = 100;
    // How long a new install waits for the server's copy of its board.
    static constexpr int64_t ServerReadTimeoutMs = 5000;

    explicit PlayerPrefsJsonSaveSystem(Services services);
    ~PlayerPrefsJsonSaveSystem() override;
    PlayerPrefsJsonSaveSystem(const PlayerPrefsJsonSaveSystem&) = delete;
    PlayerPrefsJsonSaveSystem& operator=(const PlayerPrefsJsonSaveSystem&) = delete;

    // A record of another service; register before LoadRecords.
    void AddRecord(ISaveRecord& record);
    // Called for a pot item restored on the board (the pots model points at it again).
    void SetPotRestored(CellItemJsonReader::PotRestored potRestored) { _potRestored = std::move(potRestored); }
    // The game scene whose board is loaded and saved from now on (its name names the file).
    // mapCells: the cells of the scene's map; a saved board of other cells is refused as damaged.
    // Empty: any board is taken.
    void SetActiveScene(std::string sceneName, std::set<Platform::CellPosition> mapCells = {});
    const std::string& ActiveScene() const { return _scene; }

    // --- ISaveGate ---
    bool IsEmpty() const override;
    Platform::Task<bool> LoadFromSave() override;
    void Init() override;
    void LoadPlayerInfoFromSave(bool restoreOnlyEnergy) override;

    // --- ISaveSystem ---
    void LoadRecords() override;
    void DeInit() override;
    bool SoundSettingsSaved() const override;
    void LoadSoundsSettings() override;
    std::string GetUserId() const override;
    std::vector<std::string> PreviousInstalledVersions() const override;
    void CompleteTutorial() override;
    bool IsTutorialCompleted() const override;
    void SaveNow() override;
    void OnApplicationFocus(bool hasFocus) override;
    void Dispose() override;

    // --- state, for tests and the harness ---
    bool IsInitialized() const { return _isInitialized; }
    std::filesystem::path BoardFilePath(const std::string& scene) const;
    std::filesystem::path BoardFilePath() const { return BoardFilePath(_scene); }
    // Save points committed / board files written since start.
    int64_t CommitCount() const { return _commits; }
    int64_t BoardWriteCount() const { return _boardWrites; }
    // Changes noted but not yet durable on the device.
    bool HasPendingChanges() const;
    // Raised once, when a save point first can not be made durable (the store can not be opened
    // or written): the player is to be told that progress is not being saved.
    Platform::Event<>& SavingFailed() { return _savingFailed; }
    // The board snapshot as the board file holds it (main thread, no file).
    std::string GetGridJson() const;

    // --- the store as other services see it (SavePointStore) ---
    // The newest value of a key: staged for the next save point, in flight, or committed.
    bool HasValue(const std::string& key) const;
    std::optional<std::string> CurrentText(const std::string& key) const { return CurrentString(key); }
    std::optional<int32_t> CurrentNumber(const std::string& key) const;
    // Joins the next save point.
    void StageValue(const std::string& key, std::string value) { StageString(key, std::move(value)); }
    void StageValue(const std::string& key, int32_t value) { StageInt(key, value); }
    void StageRemoval(const std::string& key) { StageDelete(key); }
    // A save point now of every record as it stands (and the board while a scene saves); true once
    // it is committed and flushed. A grant is confirmed to the store only after this.
    bool CommitAll();

private:
    using StagedValue = std::variant<std::monostate, std::string, int32_t>; // monostate: delete
    using Stage = std::map<std::string, StagedValue>;

    struct FileJob
    {
        std::string Scene;
        std::filesystem::path Path;
        std::shared_ptr<const std::string> Text;
    };

    // Records.
    void StageString(const std::string& key, std::string value);
    void StageInt(const std::string& key, int32_t value);
    void StageDelete(const std::string& key);
    // The save system's own records, marked by their services' change events.
    enum class OwnRecord : uint8_t
    {
        GridAppearence,
        PlayerInfo,
        Storehouse,
        ContentUnlocker,
        Sounds,
        UnlockedCells,
        Count,
    };
    // Notes a changed record (a flag: nothing allocated per change); StageDirty writes every noted
    // record into the stage.
    void MarkDirty(OwnRecord record);
    bool AnyDirty() const;
    void StageDirty();
    void StagePlayerInfo();
    void StageStorehouse();
    void StageAllRecords();
    // The synchronous save point of SaveNow; false when its commit failed.
    bool SavePointNow();
    // The newest text of a key: staged, in flight, or in the store.
    std::optional<std::string> CurrentString(const std::string& key) const;
    // Unversioned keys are read only when their marker says this version wrote them.
    bool HasCurrentVersion(const std::string& key) const;
    // A record that can not be read: one log line, kept aside under a new key, never read again.
    void KeepRecordAside(const std::string& key, const std::string& text, const std::string& problem);

    void RestorePlayerInfo(const std::string& text, bool restoreOnlyEnergy);
    void RestoreStorehouse(const std::string& text);

    // The board file of the active scene: rolled forward from the journal, read and checked once.
    void PrepareBoard() const;
    void KeepBoardAside(const std::filesystem::path& path, const std::string& problem) const;
    // A board read, its items that could not be read left out (logged once), checked against the
    // scene's map; nullopt with error when it is no board of this scene.
    std::optional<std::vector<SavedCell>> ReadBoard(std::string_view text, const std::string& source,
                                                    bool serverObject, std::string& error) const;
    // Renames the board file to "<file><suffix><yyyyMMdd-HHmmss>" (a number added when taken).
    std::optional<std::filesystem::path> MoveBoardAside(const std::filesystem::path& path, const char* suffix,
                                                        std::string& error) const;
    void BuildBoard(const std::vector<SavedCell>& cells);
    bool IsUploadBlocked(const std::string& scene) const;

    // The save loop.
    Platform::Task<void> SaveProcess(uint64_t loop);
    Platform::Task<void> SaveTurn();
    // Applies records and board text to the store and commits them. False when the commit failed.
    bool Commit(Stage& records, const std::optional<FileJob>& board);
    void Written(const FileJob& job);
    void OnBoardChanged();
    std::string TimestampForName() const;

    Services _s;
    CellItemJsonReader _itemReader;
    GridJsonReader _gridReader;
    CellItemJsonReader::PotRestored _potRestored;
    std::vector<ISaveRecord*> _records;
    std::string _scene;
    std::set<Platform::CellPosition> _mapCells;
    std::filesystem::path _pathToSaveFolder;

    bool _isInitialized = false;
    bool _isDisposed = false;
    bool _isRestoring = false;
    bool _recordsLoaded = false;
    uint64_t _loop = 0;
    // Bumped by a synchronous save: a turn in flight from before it drops its save point.
    uint64_t _generation = 0;

    bool _boardDirty = false;
    // The board's copy of the next save point, its buffers kept between save points.
    std::shared_ptr<BoardSnapshot> _spareSnapshot;
    std::array<bool, static_cast<size_t>(OwnRecord::Count)> _ownDirty{};
    // One flag per registered record, by registration.
    std::vector<char> _recordsDirty;
    Stage _stage;
    Stage _inFlight;
    // The store holds writes that are not durable yet.
    bool _uncommitted = false;
    // Committed board text whose file is not written yet.
    std::optional<FileJob> _unwritten;
    // The last board file written, so a save on quit does not write the same text again.
    std::optional<FileJob> _lastWritten;
    // Scenes whose journal can go at the next commit.
    std::set<std::string> _journalsToClear;
    int64_t _commits = 0;
    int64_t _boardWrites = 0;
    bool _reportedCommitFailure = false;
    bool _toldSavingFailed = false;
    // The counters were read from the store; else why not, for the log.
    bool _playerInfoRestored = false;
    // Or this session committed them.
    bool _playerInfoCommitted = false;
    std::string _playerInfoProblem = "they were not read";
    Platform::Event<> _savingFailed;
    bool _reportedWriteFailure = false;

    // The read board of the active scene (PrepareBoard).
    mutable bool _boardPrepared = false;
    mutable std::optional<std::vector<SavedCell>> _preparedBoard;

    Platform::Subscriptions _alwaysSubscriptions;
    Platform::Subscriptions _subscriptions;
    Platform::ScopedConnection _sceneChangeSubscription;
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge::Save
