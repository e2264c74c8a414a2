/*
 * Holds two fixed tables, text keys and sprite names, and tests a loaded pack against them. The
 * same tables are handed out as spans and walked by the check, so a name added here is both
 * published and required. The check leaves the pack unchanged and only appends to the problem
 * list.
 */
#include "Config/EconomyContentKeys.h"

#include "Config/ContentPack.h"

#include <array>
#include <string>

namespace Hearthly::Merge::Config
{

namespace
{

// The written count must match the entries: one too many fails to compile, while one too few
// leaves an empty key that the check would also look up.
constexpr std::array<std::string_view, 14> Texts{
    "UI/CharacterPanel_Fed",       "UI/CharacterPanel_Hungry",  "UI/CharacterPanel_TakeRewards",
    "UI/Cook",                     "UI/CookPanel_Caption",      "UI/Feed",
    "UI/StorageTutorial_FromStorage", "UI/StorageTutorial_ToStorage", "UI/Wnd_Recipes_Caption",
    "UI/Wnd_StorageIntro_Button",  "UI/Wnd_StorageIntro_Caption", "UI/Wnd_StorageIntro_Text",
    "UI/Wnd_Storage_BuySlot",      "UI/Wnd_Storage_Caption",
};

constexpr std::array<std::string_view, 2> SpriteNames{"Basket", "IconQuestion"};

} // namespace

std::span<const std::string_view> EconomyContentKeys::TextKeys()
{
    return Texts;
}

std::span<const std::string_view> EconomyContentKeys::Sprites()
{
    return SpriteNames;
}

void EconomyContentKeys::Check(const ContentPack& pack, ContentProblems& problems)
{
    if (pack.IsReadable(ContentPack::TextsFile))
    {
        for (std::string_view key : Texts)
        {
            if (!pack.Texts.Contains(key))
            {
                problems.Add(ContentPack::TextsFile, "/", "no text for the game's key \"" + std::string(key) + "\"");
            }
        }
    }
    if (pack.IsReadable(ContentPack::SpritesFile))
    {
        for (std::string_view name : SpriteNames)
        {
            if (!pack.Sprites.Contains(name))
            {
                problems.Add(ContentPack::SpritesFile, "/Sprites",
                             "the game draws sprite \"" + std::string(name) + "\", which is not defined");
            }
        }
    }
}

} // namespace Hearthly::Merge::Config
