/*
 * Supplies a fixed list of text keys as a read-only view. The keys are built at compile time into
 * one table private to this source file, and All is the way to reach it from outside. Each key is
 * a group and a name joined by a slash, and the groups used are Board Notes, Game Messages and UI.
 */
#include "Config/GameTermKeys.h"

#include <array>

namespace Hearthly::Merge::Config
{

namespace
{

// The array size is deduced from the entries, so adding a key needs no count to be updated. Keep
// the comma after each entry: without it the compiler joins neighbouring literals, so "UI/Find"
// and "UI/ForFree" would become the single key "UI/FindUI/ForFree" and still compile. The entries
// are in byte order, with capitals before the underscore and the underscore before small letters.
// Message groups need not be complete: OpenStorage has only a button text and OpenedChests only a
// text.
constexpr auto Keys = std::to_array<std::string_view>({
    "Board Notes/DropRefused_Fixed",
    "Board Notes/DropRefused_Fog",
    "Game Messages/GameMessage_FullStorage_ButtonText",
    "Game Messages/GameMessage_FullStorage_Caption",
    "Game Messages/GameMessage_FullStorage_Text",
    "Game Messages/GameMessage_NoCoins_ButtonText",
    "Game Messages/GameMessage_NoCoins_Caption",
    "Game Messages/GameMessage_NoCoins_Text",
    "Game Messages/GameMessage_NoEnergy_ButtonText",
    "Game Messages/GameMessage_NoEnergy_Caption",
    "Game Messages/GameMessage_NoEnergy_Text",
    "Game Messages/GameMessage_NoFreeCells_ButtonText",
    "Game Messages/GameMessage_NoFreeCells_Caption",
    "Game Messages/GameMessage_NoFreeCells_Text",
    "Game Messages/GameMessage_NoGems_ButtonText",
    "Game Messages/GameMessage_NoGems_Caption",
    "Game Messages/GameMessage_NoGems_Text",
    "Game Messages/GameMessage_OpenStorage_ButtonText",
    "Game Messages/GameMessage_OpenedChests_Text",
    "Game Messages/GameMessage_PotExists_ButtonText",
    "Game Messages/GameMessage_PotExists_Caption",
    "Game Messages/GameMessage_PotExists_Text",
    "Game Messages/GameMessage_WaitForTask_ButtonText",
    "Game Messages/GameMessage_WaitForTask_Caption",
    "Game Messages/GameMessage_WaitForTask_Text",
    "UI/Apply",
    "UI/CharacterCat",
    "UI/CharacterChicken",
    "UI/CharacterCow",
    "UI/CharacterDog",
    "UI/CharacterPanel_CatInfo",
    "UI/CharacterPanel_ChickenInfo",
    "UI/CharacterPanel_CowInfo",
    "UI/CharacterPanel_DogInfo",
    "UI/CharacterPanel_SheriffInfo",
    "UI/CharacterSheriff",
    "UI/Deconstruct",
    "UI/Execute",
    "UI/Find",
    "UI/ForFree",
    "UI/Free",
    "UI/House_Info_Panel_Broken_Text",
    "UI/House_Info_Panel_ButtonText",
    "UI/House_Info_Panel_Cat",
    "UI/House_Info_Panel_CatBroken_Caption",
    "UI/House_Info_Panel_Chicken",
    "UI/House_Info_Panel_ChickenBroken_Caption",
    "UI/House_Info_Panel_Cow",
    "UI/House_Info_Panel_CowBroken_Caption",
    "UI/House_Info_Panel_Dog",
    "UI/House_Info_Panel_DogBroken_Caption",
    "UI/House_Info_Panel_Dog_Text",
    "UI/House_Info_Panel_Level0_Cat_Text",
    "UI/House_Info_Panel_Level0_Chicken_Text",
    "UI/House_Info_Panel_Level0_Cow_Text",
    "UI/House_Info_Panel_Level0_Dog_Text",
    "UI/House_Info_Panel_Level0_Sheriff_Text",
    "UI/House_Info_Panel_Level0_Text",
    "UI/House_Info_Panel_Level_Text",
    "UI/House_Info_Panel_Paused_Text",
    "UI/House_Info_Panel_Producing_Text",
    "UI/House_Info_Panel_Sheriff",
    "UI/House_Info_Panel_SheriffBroken_Caption",
    "UI/House_Info_Panel_Stars",
    "UI/House_Info_Panel_UpgradingRemain",
    "UI/House_Info_Panel_Upgrading_Text",
    "UI/Language_Caption",
    "UI/Language_de",
    "UI/Language_en",
    "UI/Language_ru",
    "UI/LevelIncreased",
    "UI/NoTasks",
    "UI/Ready",
    "UI/Skip",
    "UI/Take",
    "UI/TaskCompleted",
    "UI/Tasks",
    "UI/Wnd_Bank_CaptionCoins",
    "UI/Wnd_Bank_CaptionEnergy",
    "UI/Wnd_Bank_CaptionGems",
    "UI/Wnd_ItemInfo_getFromChest",
    "UI/Wnd_ItemInfo_mine",
    "UI/Wnd_ItemInfo_remove",
    "UI/Wnd_ItemInfo_sell",
    "UI/Wnd_Speedup_speedup",
});

} // namespace

// The span refers to the static table and copies nothing, so it and its keys stay valid for the
// whole run.
std::span<const std::string_view> GameTermKeys::All()
{
    return Keys;
}

} // namespace Hearthly::Merge::Config
