#pragma once

#include <string>
#include <string_view>

namespace Hearthly::Merge::Save
{

// The keys of the device's store and the names of the save folder, all of data version "1.07".
// Keys without the version in their name get a marker beside them ("<key>.Version" = "1.07"),
// so that data of another version is never read as this one's.
class SaveKeys
{
public:
    SaveKeys() = delete;

    static constexpr const char* PlayerInfoKey = "PlayerInfo_1.07";
    static constexpr const char* StorehouseKey = "Storehouse_1.07";
    static constexpr const char* StorehouseTutorialShownKey = "StorehouseTutorial_1.07";
    static constexpr const char* CookingTutorialCompletedKey = "CookTutorialCompleted_1.07";
    static constexpr const char* StorageTutorialCompletedKey = "StorageTutorialCompleted_1.07";
    static constexpr const char* ContentUnlockerKey = "ContentUnlocker_1.07";
    static constexpr const char* PotsKey = "Pots_1.07";
    static constexpr const char* UntakenBonusesKey = "Bonuses_1.07";
    static constexpr const char* Buildings = "Buildings_1.07";
    static constexpr const char* TutorialCompleted = "TutorialCompleted_1.07";
    static constexpr const char* SoundsKey = "Sounds";
    static constexpr const char* UnlockedCellsCount = "UnlockedCellsCount";
    static constexpr const char* CharactersKey = "FeedingSystem";
    static constexpr const char* GridAppearanceKey = "GridAppearence"; // the stored key's spelling
    static constexpr const char* AdsKey = "AdsSystem";
    static constexpr const char* PrevSaveLocalKey = "PrevSaveLocal";
    static constexpr const char* DeviceIdKey = "deviceId";

    static constexpr const char* SavesFolder = "Saves";
    static constexpr const char* VersionMarkerSuffix = ".Version";

    // Per scene: the freshness flag, and the board text of the last save point until its file is
    // known to be written (a crash in between is rolled forward from it at the next start).
    static std::string PrevSaveLocal(std::string_view scene) { return std::string(PrevSaveLocalKey) + "_" + std::string(scene); }
    static std::string GridJournal(std::string_view scene) { return "GridJournal_" + std::string(scene) + "_1.07"; }
    static std::string VersionMarker(std::string_view key) { return std::string(key) + VersionMarkerSuffix; }
    // True for keys whose name carries the data version.
    static bool IsVersioned(std::string_view key) { return key.find("_1.07") != std::string_view::npos; }
};

} // namespace Hearthly::Merge::Save
