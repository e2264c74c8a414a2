#pragma once

#include "Config/AudioConfig.h"
#include "Config/ContentReference.h"
#include "Config/GameConfig.h"
#include "Config/HousesConfig.h"
#include "Config/LevelsConfig.h"
#include "Config/PlayerStatsConfig.h"
#include "Config/ScriptablObjectAsteroidsConfig.h"
#include "Config/ScriptableObjectBankConfig.h"
#include "Config/ScriptableObjectCameraConfig.h"
#include "Config/ScriptableObjectCellUnlockConfig.h"
#include "Config/ScriptableObjectCharactersConfig.h"
#include "Config/ScriptableObjectChestsConfig.h"
#include "Config/ScriptableObjectFlyingSeedsConfig.h"
#include "Config/ScriptableObjectFlyingStarsConfig.h"
#include "Config/ScriptableObjectGameMessagesConfig.h"
#include "Config/ScriptableObjectItamsInfoConfig.h"
#include "Config/ScriptableObjectItemsAnimationsConfig.h"
#include "Config/ScriptableObjectLevellupRewardsConfig.h"
#include "Config/ScriptableObjectMergeChainConfig.h"
#include "Config/ScriptableObjectPricesConfig.h"
#include "Config/ScriptableObjectRecipiesConfig.h"
#include "Config/ScriptableObjectRemoveTypesConfig.h"
#include "Config/ScriptableObjectStorehouseConfig.h"
#include "Config/ScriptableObjectValuesConfig.h"
#include "Config/SpriteDefinitions.h"
#include "Config/TaskGraphConfig.h"
#include "Config/TestStoreProduct.h"
#include "Config/TutorialConfig.h"
#include "Platform/Animation/SkeletonData.h"
#include "Platform/Localisation.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Merge::Config
{

// Every authored record of a content folder, loaded once at start and read-only afterwards (the
// merge-chain lookup only renumbers positions). Services receive the records through their
// interfaces; the pack owns them and never moves them.
class ContentPack
{
public:
    // File names, relative to the content folder.
    static constexpr std::string_view GameFile = "config/game.json";
    static constexpr std::string_view ChestsFile = "config/chests.json";
    static constexpr std::string_view MergeChainsFile = "config/mergechains.json";
    static constexpr std::string_view AsteroidsFile = "config/asteroids.json";
    static constexpr std::string_view ItemsInfoFile = "config/itemsinfo.json";
    static constexpr std::string_view RemoveTypesFile = "config/removetypes.json";
    static constexpr std::string_view ValuesFile = "config/values.json";
    static constexpr std::string_view PricesFile = "config/prices.json";
    static constexpr std::string_view RecipiesFile = "config/recipies.json";
    static constexpr std::string_view LevelupRewardsFile = "config/levelluprewards.json";
    static constexpr std::string_view CellUnlockFile = "config/cellunlock.json";
    static constexpr std::string_view StorehouseFile = "config/storehouse.json";
    static constexpr std::string_view CharactersFile = "config/characters.json";
    static constexpr std::string_view FlyingSeedsFile = "config/flyingseeds.json";
    static constexpr std::string_view FlyingStarsFile = "config/flyingstars.json";
    static constexpr std::string_view PlayerStatsFile = "config/playerstats.json";
    static constexpr std::string_view BuildingsFile = "config/buildings.json";
    static constexpr std::string_view CameraFile = "config/camera.json";
    static constexpr std::string_view GameMessagesFile = "config/gamemessages.json";
    static constexpr std::string_view AudioFile = "config/audio.json";
    static constexpr std::string_view SpritesFile = "sprites.json";
    static constexpr std::string_view TextsFile = "texts/en.txt";
    static constexpr std::string_view TextsFolder = "texts";
    static constexpr std::string_view LevelsFile = "levels/levels.json";
    static constexpr std::string_view LevelsFolder = "levels";

    // Loads every file of the folder. Each problem (missing file, malformed JSON, wrong type, unknown
    // kind or member, broken map) is appended to problems as "<file>: <place>: <what>"; loading goes
    // on with the rest, so one run reports everything. Never throws.
    static std::unique_ptr<ContentPack> Load(const std::filesystem::path& directory, std::vector<std::string>& problems);

    // An empty pack; tests fill its records directly.
    ContentPack() = default;
    ContentPack(const ContentPack&) = delete;
    ContentPack& operator=(const ContentPack&) = delete;

    const std::filesystem::path& Directory() const { return _directory; }

    GameConfig Game;
    ScriptableObjectChestsConfig Chests;
    ScriptableObjectMergeChainConfig MergeChains;
    ScriptablObjectAsteroidsConfig Asteroids;
    ScriptableObjectItamsInfoConfig ItemsInfo;
    ScriptableObjectRemoveTypesConfig RemoveTypes;
    ScriptableObjectValuesConfig Values;
    ScriptableObjectPricesConfig Prices;
    ScriptableObjectRecipiesConfig Recipies;
    ScriptableObjectLevellupRewardsConfig LevelupRewards;
    ScriptableObjectCellUnlockConfig CellUnlock;
    ScriptableObjectStorehouseConfig Storehouse;
    ScriptableObjectCharactersConfig Characters;
    ScriptableObjectFlyingSeedsConfig FlyingSeeds;
    ScriptableObjectFlyingStarsConfig FlyingStars;
    PlayerStatsConfig PlayerStats;
    HousesConfig Houses;
    ScriptableObjectCameraConfig Camera;
    ScriptableObjectGameMessagesConfig GameMessages;
    // The bank's packs and the desktop test store's products (PurchaseSystem/BankConfigReader).
    ScriptableObjectBankConfig Bank;
    TestStoreConfig TestStore;
    AudioConfig Audio;
    SpriteDefinitions Sprites;
    Platform::Localisation Texts;
    // The other languages' tables (texts/<code>.txt), by language code ("de", "ru").
    std::map<std::string, Platform::Localisation> Translations;
    LevelsConfig Levels;
    // One task graph per game scene (tasks/<Scene>.json), in the order of the scenes.
    std::vector<TaskGraphConfig> TaskGraphs;
    TutorialConfig Tutorial;
    // The figures and their clips (animations.json), and which clips each item kind plays.
    Platform::Animation::SkeletonData Skeletons;
    ScriptableObjectItemsAnimationsConfig ItemsAnimations;

    // Every place a file names a sprite or a text key, for the cross-reference check.
    std::vector<ContentReference> SpriteReferences;
    std::vector<ContentReference> TextKeyReferences;

    // Files that could not be read at all (missing, malformed); checks that depend on them are skipped
    // so one broken file does not flood the report.
    bool IsReadable(std::string_view file) const { return _unreadable.find(file) == _unreadable.end(); }
    void MarkUnreadable(std::string file) { _unreadable.insert(std::move(file)); }

private:
    std::filesystem::path _directory;
    std::set<std::string, std::less<>> _unreadable;
};

} // namespace Hearthly::Merge::Config
