/*
 * Checks a loaded content pack for numbers out of range, missing or repeated records and
 * references between files that do not fit, and collects each finding as a problem with its file
 * and place. The checks of the single files report what they can judge alone and also note, in one
 * shared list, the places from which an item kind can come onto the board. Later passes hold that
 * list against level sprites, chest grades, pictures and item information, so they must run after
 * the checks that fill it. Checks are guarded by whether the files they depend on were readable.
 * The entry points run this pass first, then the text, bank and animation checkers, and put the
 * problems found while loading ahead of all of them.
 */
#include "Config/ContentChecker.h"
#include "Config/BankContentChecker.h"
#include "Config/TextsChecker.h"

#include "Config/AnimationsChecker.h"
#include "Config/ConfigLookups.h"
#include "Config/ContentProblems.h"
#include "Config/EconomyContentKeys.h"
#include "Config/GameTermKeys.h"
#include "Config/LevelPlacesChecker.h"
#include "Config/TaskGraphChecker.h"
#include "Config/TileItems.h"
#include "Core/ItemIdHelpers.h"
#include "Core/WorkshopKinds.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace Hearthly::Merge::Config
{

namespace
{

std::string Name(ItemId id)
{
    return ItemIdToName(id);
}

// Builds the place of a list entry with a zero-based index: At("/Workshops", 2) gives
// "/Workshops/2". Nested places come from feeding a longer base back in, as in
// "/_obstacles/0/Steps/1".
std::string At(std::string_view base, std::size_t index)
{
    return std::string(base) + "/" + std::to_string(index);
}

bool IsCharacter(ItemId id)
{
    auto value = static_cast<int32_t>(id);
    // Both ends belong to the range, so 1000 and 1004 are characters and 1005 is not. This range
    // decides which ids count as characters, while AllCharacters decides which ones must be
    // configured; a new character has to be added to both.
    return value >= 1000 && value <= 1004;
}

// Answers from the id alone, without looking at the configuration, so a workshop kind is
// recognised even when its record is missing. CheckGame reports a workshop record whose Id is not
// in this list, so a new workshop kind has to be added here as well.
bool IsWorkshopKindValue(ItemId id)
{
    switch (id)
    {
    case ItemId::PlankWorkshop:
    case ItemId::Cement1Workshop:
    case ItemId::Brick1Workshop:
    case ItemId::AppleWorkshop:
    case ItemId::CornWorkshop:
    case ItemId::WheatWorkshop:
    case ItemId::LogClearingWorkshop:
    case ItemId::PlankPaintingWorkshop:
    case ItemId::Brick2Workshop:
    case ItemId::Brick3Workshop:
    case ItemId::Cement2Workshop:
    case ItemId::Cement3Workshop:
    case ItemId::TomatoWorkshop:
        return true;
    default:
        return false;
    }
}

bool IsSceneName(const std::string& name)
{
    // The empty name needs its own test because all_of is true for an empty range.
    if (name.empty())
    {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        // The ranges are spelled out, so the result does not depend on the locale and bytes
        // outside ASCII are refused. "North_2" passes; "a/b" and "a b" do not.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// The characters that must each have sprites in the game file and a record in the characters file.
// CheckGame and CheckCharacters walk this list to find the ones that are absent, which a walk over
// the records could not show.
constexpr std::array<ItemId, 5> AllCharacters{ItemId::Sheriff, ItemId::Dog, ItemId::Chicken, ItemId::Cow, ItemId::Cat};

// What a place that brings a kind onto the board requires of the kind's configuration.
enum class Need
{
    // Levels for kinds whose new items carry a level, a picture for the others.
    ByKind,
    // Obstacle and workshop drops give every unit a level, whatever the kind: level sprites or chest grades.
    Levels,
    // Chest drops give a level to every kind but the plain products (apples, corn, wheat and the last
    // brick, cement and plank).
    ChestDropLevels,
    // Workshop products, dishes and ingredients: a picture; a level only when the kind has level sprites.
    Picture,
};

// One place where a kind can come onto the board.
struct Appearance
{
    // File and place are owned strings, because an entry is read long after the check that built
    // its place has returned.
    std::string File;
    std::string Place;
    ItemId Kind = ItemId::Log;
    // None when the place gives no level.
    std::optional<int32_t> Level;
    // Chosen by the place and not by the kind, so one kind can be held to different rules in two
    // places. NeedsCorrectableLevels turns it into a yes or no.
    Need Requires = Need::ByKind;
};

// One pass over one pack. It keeps a reference to the pack and writes its problems to the caller's
// lines, so both must outlive it. Run is meant to be called once per object: _appearances is not
// cleared, and a second call would judge the same entries again.
class CheckRun
{
public:
    CheckRun(const ContentPack& pack, std::vector<std::string>& lines) : _pack(pack), _problems(lines) {}

    void Run()
    {
        // The order matters. The checks down to CheckAlwaysAppearing may add to _appearances;
        // CheckAppearances and CheckItemsInfo read it, so a new check that calls Appears belongs
        // before those two or its entries are ignored. The order also decides where a missing
        // picture is reported, since only the first appearance of a kind is named.
        CheckGame();
        CheckChests();
        CheckAsteroidsAndChains();
        CheckValues();
        CheckPrices();
        CheckRecipies();
        CheckLevelupRewards();
        CheckCharacters();
        CheckEconomyNumbers();
        CheckHouses();
        CheckCamera();
        CheckGameMessages();
        CheckLevels();
        CheckAlwaysAppearing();
        CheckAppearances();
        CheckItemsInfo();
        CheckReferences();
        TaskGraphChecker::Check(_pack, _problems);
    }

private:
    // Asked before a file's content is judged. Where a check compares two files it asks for both,
    // so that a file that could not be read does not make the other one look wrong.
    bool Readable(std::string_view file) const { return _pack.IsReadable(file); }
    void Problem(std::string_view file, std::string_view place, std::string_view what) { _problems.Add(file, place, what); }

    // Counts a configured obstacle as 1 level. CorrectableLevels does not look at obstacles and
    // gives 0 for one that has neither level sprites nor a chest record.
    int32_t LevelsOf(ItemId kind) const { return ConfigLookups::GetTileLevels(_pack.Game, _pack.Chests, kind); }

    bool IsWorkshopKind(ItemId kind) const
    {
        // Either source is enough: a listed kind without a record is still a workshop, and so is a
        // record under an unlisted Id. The later passes then treat both as workshops, whatever
        // CheckGame has reported about them.
        return IsWorkshopKindValue(kind) || ConfigLookups::FindWorkshop(_pack.Game, kind) != nullptr;
    }

    // Kinds whose new items carry a level that the merge rules correct against the configured levels.
    // The last products of the brick, cement and plank lines are made without one.
    bool NeedsLevels(ItemId kind) const
    {
        // A kind excluded here can still be held to levels by a drop, because Need::Levels does
        // not ask this method. For a place with Need::ByKind, false leads to the picture test
        // instead: PaintedPlank as a reward needs a picture, not level sprites.
        return ItemIdHelpers::HasLevel(kind) && !IsWorkshopKind(kind) && kind != ItemId::Pot &&
               kind != ItemId::LockedCellMarker && !IsCharacter(kind) && kind != ItemId::PaintedPlank &&
               kind != ItemId::Brick3 && kind != ItemId::Cement3;
    }

    // Level sprites or chest grades: what a level is corrected against.
    int32_t CorrectableLevels(ItemId kind) const
    {
        // Level sprites take precedence over chest grades, and a sprites record with no levels
        // gives 0 without trying the grades. A chest with 3 sprites and 4 grades therefore counts
        // 3 here; CheckChests reports that mismatch.
        if (const auto* sprites = _pack.Game.GetMergableSpritesConfig(kind))
        {
            return static_cast<int32_t>(sprites->Levels.size());
        }
        if (const auto* chest = ConfigLookups::FindChest(_pack.Chests, kind))
        {
            return static_cast<int32_t>(chest->Grades.size());
        }
        return 0;
    }

    // Whether the board can draw the kind (the sprite lookup finds a picture).
    bool HasPicture(ItemId kind) const
    {
        const auto& game = _pack.Game;
        // For a character this answer is final: without character sprites it has no picture, even
        // if its id turned up in another list.
        if (IsCharacter(kind))
        {
            return ConfigLookups::FindCharacterSprite(game, kind) != nullptr;
        }
        if (kind == ItemId::LockedCellMarker || kind == ItemId::Pot)
        {
            return true; // the game configuration's own tiles, always required
        }
        if (ConfigLookups::FindObstacle(game, kind) != nullptr)
        {
            return true;
        }
        // An empty list of levels is no picture, so such a record does not end the search; the
        // later sources are still tried. The same holds for a chest without grades below.
        if (const auto* sprites = game.GetMergableSpritesConfig(kind); sprites != nullptr && !sprites->Levels.empty())
        {
            return true;
        }
        if (ConfigLookups::FindCollectableResource(game, kind) != nullptr)
        {
            return true;
        }
        if (const auto* chest = ConfigLookups::FindChest(_pack.Chests, kind); chest != nullptr && !chest->Grades.empty())
        {
            return true;
        }
        return ConfigLookups::FindWorkshop(game, kind) != nullptr;
    }

    // Only notes the place; nothing is judged yet, because the records of the kind may sit in a
    // file whose check runs later. The strings are taken by value and moved into the list.
    void Appears(std::string file, std::string place, ItemId kind, std::optional<int32_t> level, Need need = Need::ByKind)
    {
        _appearances.push_back({std::move(file), std::move(place), kind, level, need});
    }

    // Reports bad counts and chances line by line, but notes the kind in either case, so a drop
    // with a wrong count still has its levels checked. Obstacle and workshop drops use the default
    // need; chests pass their own.
    void CheckDrops(std::string_view file, const std::string& base, const std::vector<DropResource>& drops,
                    Need need = Need::Levels)
    {
        for (std::size_t i = 0; i < drops.size(); ++i)
        {
            const auto& drop = drops[i];
            std::string place = At(base, i);
            if (drop.Count < 1)
            {
                Problem(file, place + "/Count", "a drop needs a count of at least 1");
            }
            // Written as a negated range so that NaN, for which every comparison is false, is
            // reported too. Exactly 0 and exactly 1 pass.
            if (!(drop.Chanse >= 0.0f && drop.Chanse <= 1.0f))
            {
                Problem(file, place + "/Chanse", "a chance lies between 0 and 1");
            }
            // A chest line of level 0 makes level-1 items.
            int32_t level = need == Need::ChestDropLevels && drop.Level == 0 ? 1 : drop.Level;
            // Only chest drops have level 0 turned into 1. On an obstacle or workshop drop a 0 is
            // kept, and for a kind with configured levels CheckLevelRange then reports it as below
            // 1.
            Appears(std::string(file), place, drop.ResourceId, level, need);
        }
    }

    // Serves the level-up rewards and the rewards for served dishes. The need stays at ByKind, so
    // the kind itself decides whether its levels or its picture are checked.
    void CheckTaskResources(std::string_view file, const std::string& base, const std::vector<TaskResource>& list)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            std::string place = At(base, i);
            if (list[i].Count < 1)
            {
                Problem(file, place + "/Count", "a count of at least 1 is needed");
            }
            Appears(std::string(file), place, list[i].ItemId, list[i].Level);
        }
    }

    // Finds records that the lookups can never reach, since those return the first match. The key
    // must be castable to ItemId, because the message prints it as an item name.
    template <typename T, typename Key>
    void CheckDuplicates(std::string_view file, std::string_view listPointer, const std::vector<T>& list,
                         Key T::*field, std::string_view what)
    {
        std::map<Key, std::size_t> first;
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            // emplace leaves an existing entry alone, so the map keeps the index of the first
            // record. With the ids A, B, A, A the entries 2 and 3 are both reported as already
            // configured at index 0.
            auto [it, inserted] = first.emplace(list[i].*field, i);
            if (!inserted)
            {
                Problem(file, At(listPointer, i),
                        std::string(what) + " " + Name(static_cast<ItemId>(list[i].*field)) + " is already configured at " +
                            At(listPointer, it->second) + "; this record is never used");
            }
        }
    }

    void CheckGame()
    {
        const std::string_view file = ContentPack::GameFile;
        if (!Readable(file))
        {
            return;
        }
        const auto& game = _pack.Game;

        CheckDuplicates(file, "/_caracterSprites", game._caracterSprites, &CharacterSprite::CharacterId, "character");
        for (std::size_t i = 0; i < game._caracterSprites.size(); ++i)
        {
            if (!IsCharacter(game._caracterSprites[i].CharacterId))
            {
                Problem(file, At("/_caracterSprites", i) + "/CharacterId",
                        Name(game._caracterSprites[i].CharacterId) + " is not a character");
            }
        }
        // The loop above finds sprites given to something that is no character; this one finds
        // characters that were given none.
        for (ItemId character : AllCharacters)
        {
            if (ConfigLookups::FindCharacterSprite(game, character) == nullptr)
            {
                Problem(file, "/_caracterSprites", "no sprites for the character " + Name(character));
            }
        }

        CheckDuplicates(file, "/Workshops", game.Workshops, &Workshop::Id, "workshop");
        for (std::size_t i = 0; i < game.Workshops.size(); ++i)
        {
            const auto& workshop = game.Workshops[i];
            std::string base = At("/Workshops", i);
            if (!IsWorkshopKindValue(workshop.Id))
            {
                Problem(file, base + "/Id", Name(workshop.Id) + " is not a workshop kind");
            }
            // The kind of workshop a merge makes follows from the resource, not from the record.
            // If the record's Id differs from that kind, a lookup by the made kind does not reach
            // this record, even though the workshop can be built.
            ItemId made = WorkshopKindFor(workshop.ResourceId);
            if (made != workshop.Id)
            {
                Problem(file, base + "/Id",
                        "merging the top " + Name(workshop.ResourceId) + " makes a " + Name(made) +
                            ", which finds no record under " + Name(workshop.Id) + "; set Id to " + Name(made));
            }
            if (workshop.ProductionSteps.empty())
            {
                Problem(file, base + "/ProductionSteps", "a workshop needs at least one production step");
            }
            for (std::size_t s = 0; s < workshop.ProductionSteps.size(); ++s)
            {
                const auto& step = workshop.ProductionSteps[s];
                std::string place = At(base + "/ProductionSteps", s);
                // A step has to make something, but it may be free and immediate: 0 passes for
                // both the energy and the time, and only negative numbers are reported.
                if (step.ResourcesCount < 1)
                {
                    Problem(file, place + "/ResourcesCount", "a production step makes at least 1 item");
                }
                if (step.RequiredEnergy < 0.0f)
                {
                    Problem(file, place + "/RequiredEnergy", "energy may not be negative");
                }
                if (step.ProducingTime < 0)
                {
                    Problem(file, place + "/ProducingTime", "a time may not be negative");
                }
            }
            // A workshop comes from merging the top level of its resource, so the resource needs
            // both items that carry a level and a record of level sprites. If either is absent
            // there is no top level to merge.
            if (!NeedsLevels(workshop.ResourceId) || game.GetMergableSpritesConfig(workshop.ResourceId) == nullptr)
            {
                Problem(file, base + "/ResourceId",
                        Name(workshop.ResourceId) + " has no merge levels, so no merge ever makes this workshop");
            }
            // Noted without a level, so a product that has level sprites is not held to their
            // range; it only needs a picture. The workshop's drops on the next line do carry
            // levels.
            Appears(std::string(file), base + "/ProducingResourceId", workshop.ProducingResourceId, std::nullopt, Need::Picture);
            CheckDrops(file, base + "/DropResources", workshop.DropResources);
        }

        CheckDuplicates(file, "/Resources", game.Resources, &CollectableResource::Id, "resource");
        for (std::size_t i = 0; i < game.Resources.size(); ++i)
        {
            // Each collectable resource is noted even if nothing drops it, so it also falls under
            // the demand for item information in CheckItemsInfo.
            Appears(std::string(file), At("/Resources", i) + "/Id", game.Resources[i].Id, std::nullopt, Need::Picture);
        }

        CheckDuplicates(file, "/MergableSprites", game.MergableSprites, &MergableSprites::Id, "level sprites of");
        for (std::size_t i = 0; i < game.MergableSprites.size(); ++i)
        {
            const auto& sprites = game.MergableSprites[i];
            if (sprites.Levels.empty())
            {
                Problem(file, At("/MergableSprites", i) + "/Levels", "at least one level sprite is needed");
            }
            // GetTileLevels looks for an obstacle record before it looks at level sprites, so
            // sprites listed for a configured obstacle would not change its level count of 1.
            if (ItemIdHelpers::IsObstackle(sprites.Id))
            {
                Problem(file, At("/MergableSprites", i) + "/Id",
                        Name(sprites.Id) + " is an obstacle: it has one level and its picture is the obstacle's sprite");
            }
        }

        CheckDuplicates(file, "/_obstacles", game._obstacles, &Obstacle::Id, "obstacle");
        for (std::size_t i = 0; i < game._obstacles.size(); ++i)
        {
            const auto& obstacle = game._obstacles[i];
            std::string base = At("/_obstacles", i);
            if (!ItemIdHelpers::IsObstackle(obstacle.Id))
            {
                Problem(file, base + "/Id", Name(obstacle.Id) + " is not an obstacle kind");
            }
            if (obstacle.Steps.empty())
            {
                Problem(file, base + "/Steps", "an obstacle needs at least one clearing step");
            }
            for (std::size_t s = 0; s < obstacle.Steps.size(); ++s)
            {
                const auto& step = obstacle.Steps[s];
                std::string place = At(base + "/Steps", s);
                if (step.RequiredEnergy < 0.0f)
                {
                    Problem(file, place + "/RequiredEnergy", "energy may not be negative");
                }
                // The drops of a step carry the whole path: the third drop of the second step of
                // the first obstacle is placed at "/_obstacles/0/Steps/1/DropResources/2".
                CheckDrops(file, place + "/DropResources", step.DropResources);
            }
        }
        // Asks for a record for each obstacle kind from 8 to 16, both included, which is nine
        // records. The loop goes by number, so an obstacle kind added outside this range is not
        // required until the bounds are changed.
        for (int32_t value = 8; value <= 16; ++value)
        {
            auto kind = static_cast<ItemId>(value);
            if (ConfigLookups::FindObstacle(game, kind) == nullptr)
            {
                Problem(file, "/_obstacles", "no record for the obstacle " + Name(kind));
            }
        }
        if (game._unlockCellPrice < 0)
        {
            Problem(file, "/_unlockCellPrice", "a price may not be negative");
        }
    }

    void CheckChests()
    {
        const std::string_view file = ContentPack::ChestsFile;
        if (!Readable(file))
        {
            return;
        }
        const auto& chests = _pack.Chests._chests;
        CheckDuplicates(file, "/_chests", chests, &ChestConfig::Id, "chest");
        for (std::size_t i = 0; i < chests.size(); ++i)
        {
            const auto& chest = chests[i];
            std::string base = At("/_chests", i);
            if (!ItemIdHelpers::IsChest(chest.Id))
            {
                Problem(file, base + "/Id", Name(chest.Id) + " is not a chest kind");
            }
            if (chest.Grades.empty())
            {
                Problem(file, base + "/Grades", "a chest needs one grade per level, at least one");
            }
            // Compared only when the chest has a sprites record; without one the grades alone give
            // the number of levels. The two must agree because sprites are counted first: 5
            // sprites with 4 grades would make 5 levels, the last without a grade to open.
            if (const auto* sprites = _pack.Game.GetMergableSpritesConfig(chest.Id);
                sprites != nullptr && sprites->Levels.size() != chest.Grades.size())
            {
                Problem(file, base + "/Grades",
                        Name(chest.Id) + " has " + std::to_string(chest.Grades.size()) + " grades but " +
                            std::to_string(sprites->Levels.size()) +
                            " level sprites in config/game.json; a chest needs one grade per level");
            }
            for (std::size_t g = 0; g < chest.Grades.size(); ++g)
            {
                std::string place = At(base + "/Grades", g);
                if (chest.Grades[g].DropResources.empty())
                {
                    Problem(file, place + "/DropResources", "a chest grade needs something to drop");
                }
                // This need makes a drop of level 0 count as level 1 and lets the plain products,
                // such as apples, pass with a picture alone.
                CheckDrops(file, place + "/DropResources", chest.Grades[g].DropResources, Need::ChestDropLevels);
            }
        }
        // The required chest kinds are listed one by one because their numbers have gaps: 22 and
        // the numbers from 24 to 32 are not among them. A new chest kind that must be configured
        // has to be added here.
        for (int32_t value : {17, 18, 19, 20, 21, 23, 33})
        {
            auto kind = static_cast<ItemId>(value);
            const auto* chest = ConfigLookups::FindChest(_pack.Chests, kind);
            if (chest == nullptr)
            {
                Problem(file, "/_chests", "no record for the chest " + Name(kind));
            }
        }
    }

    // Shared by the locked items and the merge chains. Both give a level with each item and leave
    // it to the kind whether that level is compared with level sprites or chest grades.
    void CheckItems(std::string_view file, const std::string& base, const std::vector<Item>& items)
    {
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            Appears(std::string(file), At(base, i), items[i].Id, items[i].Level);
        }
    }

    void CheckAsteroidsAndChains()
    {
        // The two files are guarded apart, so an unreadable asteroids file does not hide problems
        // in the merge chains.
        if (Readable(ContentPack::AsteroidsFile))
        {
            if (_pack.Asteroids._lockedList.empty())
            {
                Problem(ContentPack::AsteroidsFile, "/_lockedList", "a star merge needs at least one item to lock");
            }
            CheckItems(ContentPack::AsteroidsFile, "/_lockedList", _pack.Asteroids._lockedList);
        }
        if (Readable(ContentPack::MergeChainsFile))
        {
            const auto& chains = _pack.MergeChains.Chains;
            for (std::size_t i = 0; i < chains.size(); ++i)
            {
                if (chains[i].Chain.empty())
                {
                    Problem(ContentPack::MergeChainsFile, At("/Chains", i) + "/Chain", "a chain needs at least one entry");
                }
                CheckItems(ContentPack::MergeChainsFile, At("/Chains", i) + "/Chain", chains[i].Chain);
            }
        }
    }

    void CheckValues()
    {
        const std::string_view file = ContentPack::ValuesFile;
        // The level counts that the values are compared with come from the game file; without it
        // there would be nothing to hold the length of a list against.
        if (!Readable(file) || !Readable(ContentPack::GameFile))
        {
            return;
        }
        const auto& values = _pack.Values;
        // Ties the place of each list to the item kind whose levels it serves. The entries point
        // into the pack and copy no values, so a further list of values needs only one more row.
        const std::pair<const char*, std::pair<ItemId, const LevelsValues*>> lists[] = {
            {"/_coinValues", {ItemId::Coin, &values._coinValues}},
            {"/_energyValues", {ItemId::EnergyBall, &values._energyValues}},
            {"/_xpValues", {ItemId::StarXp, &values._xpValues}},
            {"/_gemsValues", {ItemId::Gem, &values._gemsValues}},
        };
        for (const auto& [pointer, entry] : lists)
        {
            const auto& [kind, list] = entry;
            int32_t levels = LevelsOf(kind);
            // A list needs at least one value per level, and extra values are accepted. A kind
            // with 5 levels and 4 values is reported, with 6 values it passes, and with no
            // configured levels even an empty list passes.
            if (static_cast<int32_t>(list->Values.size()) < levels)
            {
                Problem(file, std::string(pointer) + "/Values",
                        Name(kind) + " has " + std::to_string(levels) + " levels but only " +
                            std::to_string(list->Values.size()) + " values");
            }
            for (std::size_t i = 0; i < list->Values.size(); ++i)
            {
                if (list->Values[i] < 0)
                {
                    Problem(file, At(std::string(pointer) + "/Values", i), "a value may not be negative");
                }
            }
        }
    }

    void CheckPrices()
    {
        const std::string_view file = ContentPack::PricesFile;
        if (!Readable(file))
        {
            return;
        }
        // The key is the kind together with the level, because one kind has a price for each of
        // its levels. Only the same pair given twice is a duplicate, and the message points to the
        // first one.
        std::map<std::pair<ItemId, int32_t>, std::size_t> first;
        const auto& prices = _pack.Prices._itemPrices;
        for (std::size_t i = 0; i < prices.size(); ++i)
        {
            const auto& price = prices[i];
            std::string place = At("/_itemPrices", i);
            auto [it, inserted] = first.emplace(std::make_pair(price.ItemId, price.Level), i);
            if (!inserted)
            {
                Problem(file, place, "a price for " + Name(price.ItemId) + " level " + std::to_string(price.Level) +
                                         " is already given at " + At("/_itemPrices", it->second));
            }
            if (price.Price < 0)
            {
                Problem(file, place + "/Price", "a price may not be negative");
            }
            // A kind without levels is looked up at level 1, so that is the only level its price
            // may name. Because the range test is the other branch, one entry gets at most one
            // problem about its level.
            if (!ItemIdHelpers::HasLevel(price.ItemId) && price.Level != 1)
            {
                Problem(file, place + "/Level",
                        Name(price.ItemId) + " has no levels and is priced at level 1; this entry never matches");
            }
            else if (Readable(ContentPack::GameFile) && Readable(ContentPack::ChestsFile) && NeedsLevels(price.ItemId))
            {
                int32_t levels = LevelsOf(price.ItemId);
                // With no configured levels there is no range to compare with, so the price passes
                // here. Whether such a kind may be used at all is judged in CheckAppearances, if
                // it comes onto the board.
                if (levels > 0 && (price.Level < 1 || price.Level > levels))
                {
                    Problem(file, place + "/Level",
                            "level " + std::to_string(price.Level) + " is outside the " + std::to_string(levels) +
                                " levels of " + Name(price.ItemId));
                }
            }
        }
    }

    void CheckRecipies()
    {
        const std::string_view file = ContentPack::RecipiesFile;
        if (!Readable(file))
        {
            return;
        }
        const auto& recipies = _pack.Recipies._recipies;
        for (std::size_t i = 0; i < recipies.size(); ++i)
        {
            const auto& recipe = recipies[i];
            std::string base = At("/_recipies", i);
            if (!ItemIdHelpers::IsDish(recipe.Result))
            {
                Problem(file, base + "/Result", Name(recipe.Result) + " is not a dish");
            }
            // Noted even when the result is not a dish, so a wrong kind still has its picture
            // checked. Neither results nor components name a level, hence the empty one.
            Appears(std::string(file), base + "/Result", recipe.Result, std::nullopt, Need::Picture);
            if (recipe.Components.empty())
            {
                Problem(file, base + "/Components", "a recipe needs at least one component");
            }
            for (std::size_t c = 0; c < recipe.Components.size(); ++c)
            {
                std::string place = At(base + "/Components", c);
                if (recipe.Components[c].Count < 1)
                {
                    Problem(file, place + "/Count", "a component needs a count of at least 1");
                }
                Appears(std::string(file), place + "/ItemId", recipe.Components[c].ItemId, std::nullopt, Need::Picture);
            }
            if (recipe.CookTime < 0.0f)
            {
                Problem(file, base + "/CookTime", "a time may not be negative");
            }
            if (recipe.Price < 0.0f)
            {
                Problem(file, base + "/Price", "a price may not be negative");
            }
        }
    }

    void CheckLevelupRewards()
    {
        const std::string_view file = ContentPack::LevelupRewardsFile;
        if (!Readable(file))
        {
            return;
        }
        const auto& levels = _pack.LevelupRewards.LevelsRewards;
        // The minimum is a floor, not an exact length: a longer table passes. The entries that are
        // present are checked below in either case.
        if (levels.size() < ContentChecker::MinimumRewardedLevels)
        {
            Problem(file, "/LevelsRewards",
                    "rewards for " + std::to_string(levels.size()) + " levels; at least " +
                        std::to_string(ContentChecker::MinimumRewardedLevels) + " are needed");
        }
        for (std::size_t i = 0; i < levels.size(); ++i)
        {
            CheckTaskResources(file, At("/LevelsRewards", i) + "/Rewards", levels[i].Rewards);
        }
    }

    void CheckCharacters()
    {
        const std::string_view file = ContentPack::CharactersFile;
        if (!Readable(file))
        {
            return;
        }
        const auto& characters = _pack.Characters.Characters;
        CheckDuplicates(file, "/Characters", characters, &CharacterConfig::CharacterId, "character");
        // The dishes that some recipe makes. An unreadable recipes file could leave this set
        // empty, so the test below asks for that file first and does not report each dish as
        // impossible to cook.
        std::set<ItemId> cooked;
        for (const auto& recipe : _pack.Recipies._recipies)
        {
            cooked.insert(recipe.Result);
        }
        for (std::size_t i = 0; i < characters.size(); ++i)
        {
            const auto& character = characters[i];
            std::string base = At("/Characters", i);
            if (!IsCharacter(character.CharacterId))
            {
                Problem(file, base + "/CharacterId", Name(character.CharacterId) + " is not a character");
            }
            if (character.TimeToStarve < 1)
            {
                Problem(file, base + "/TimeToStarve", "the time between meals must be at least 1 second");
            }
            if (character.Dishes.empty())
            {
                Problem(file, base + "/Dishes", "a character needs at least one dish");
            }
            for (std::size_t d = 0; d < character.Dishes.size(); ++d)
            {
                const auto& dish = character.Dishes[d];
                std::string place = At(base + "/Dishes", d);
                // A kind that is no dish gets only this problem. Whether a recipe cooks it is
                // asked only for real dishes, as the answer would add nothing.
                if (!ItemIdHelpers::IsDish(dish.ItemId))
                {
                    Problem(file, place + "/ItemId", Name(dish.ItemId) + " is not a dish");
                }
                else if (Readable(ContentPack::RecipiesFile) && cooked.count(dish.ItemId) == 0)
                {
                    Problem(file, place + "/ItemId", "no recipe cooks " + Name(dish.ItemId) + ", so it can never be served");
                }
                if (dish.Count < 1)
                {
                    Problem(file, place + "/Count", "a meal needs at least 1 dish");
                }
                CheckTaskResources(file, place + "/Rewards", dish.Rewards);
            }
        }
        // Looks for characters that have no record at all; the loop above sees only the records
        // that exist.
        for (ItemId character : AllCharacters)
        {
            if (_pack.Characters.GetConfigFor(character) == nullptr)
            {
                Problem(file, "/Characters", "no record for the character " + Name(character));
            }
        }
    }

    // Plain range checks on the small economy files. Each file has its own guard, so one that
    // cannot be read does not keep the others from being checked.
    void CheckEconomyNumbers()
    {
        if (Readable(ContentPack::CellUnlockFile))
        {
            if (_pack.CellUnlock._startPrice < 0)
            {
                Problem(ContentPack::CellUnlockFile, "/_startPrice", "a price may not be negative");
            }
            if (_pack.CellUnlock._priceStep < 0)
            {
                Problem(ContentPack::CellUnlockFile, "/_priceStep", "a price may not be negative");
            }
        }
        if (Readable(ContentPack::StorehouseFile) && _pack.Storehouse._coefficient < 0)
        {
            Problem(ContentPack::StorehouseFile, "/_coefficient", "a price may not be negative");
        }
        if (Readable(ContentPack::FlyingSeedsFile))
        {
            const auto& seeds = _pack.FlyingSeeds;
            const std::string_view file = ContentPack::FlyingSeedsFile;
            if (seeds._minInSet < 1.0f)
            {
                Problem(file, "/_minInSet", "a wave holds at least 1 seed");
            }
            // Equal bounds are allowed and give a fixed size: 3 and 3 passes, while a smallest
            // wave of 3 with a largest of 2 leaves no size to choose. The two delays below follow
            // the same rule.
            if (seeds._maxInSet < seeds._minInSet)
            {
                Problem(file, "/_maxInSet", "the largest wave may not be smaller than the smallest");
            }
            // Waves wait between them: no wait at all would spin the run loop.
            if (!(seeds._minDelay > 0.0f))
            {
                Problem(file, "/_minDelay", "a delay must be above 0");
            }
            if (seeds._maxDelay < seeds._minDelay)
            {
                Problem(file, "/_maxDelay", "the longest delay may not be shorter than the shortest");
            }
            if (seeds._seedSpeed <= 0.0f)
            {
                Problem(file, "/_seedSpeed", "a speed must be above 0");
            }
        }
        if (Readable(ContentPack::FlyingStarsFile))
        {
            const auto& stars = _pack.FlyingStars;
            const std::string_view file = ContentPack::FlyingStarsFile;
            if (!(stars._minDelay > 0.0f))
            {
                Problem(file, "/_minDelay", "a delay must be above 0");
            }
            if (stars._maxDelay < stars._minDelay)
            {
                Problem(file, "/_maxDelay", "the longest delay may not be shorter than the shortest");
            }
            if (stars._speed <= 0.0f)
            {
                Problem(file, "/_speed", "a speed must be above 0");
            }
            // Pairs each chance with its place so that one test serves all three. These chances
            // are percentages from 0 to 100, unlike the drop chances, which run from 0 to 1.
            for (auto [pointer, chance] : {std::pair{"/_lvl1Chance", stars._lvl1Chance},
                                           std::pair{"/_lvl2Chance", stars._lvl2Chance},
                                           std::pair{"/_lvl3Chance", stars._lvl3Chance}})
            {
                if (!(chance >= 0.0f && chance <= 100.0f))
                {
                    Problem(file, pointer, "a chance lies between 0 and 100");
                }
            }
            // Because the thresholds are cumulative, level 2 alone gets the difference between
            // them. Thresholds of 30 for level 2 and 10 for level 3 leave 20 for level 2; the
            // other way round the share would be -20. Equal thresholds pass and leave level 2
            // nothing.
            if (stars._lvl3Chance > stars._lvl2Chance)
            {
                Problem(file, "/_lvl3Chance",
                        "the level-3 threshold may not exceed the level-2 threshold (both are cumulative)");
            }
            if (stars._minFreeCells < 0)
            {
                Problem(file, "/_minFreeCells", "a count of cells may not be negative");
            }
            if (stars._firstAfterTasks < 0)
            {
                Problem(file, "/_firstAfterTasks", "a count of tasks may not be negative");
            }
        }
        if (Readable(ContentPack::PlayerStatsFile))
        {
            const auto& stats = _pack.PlayerStats;
            const std::string_view file = ContentPack::PlayerStatsFile;
            if (stats._initialCoins < 0)
            {
                Problem(file, "/_initialCoins", "may not be negative");
            }
            if (stats._initialEnergy < 0.0f)
            {
                Problem(file, "/_initialEnergy", "may not be negative");
            }
            if (stats._initialGems < 0)
            {
                Problem(file, "/_initialGems", "may not be negative");
            }
            if (stats._initialXp < 0)
            {
                Problem(file, "/_initialXp", "may not be negative");
            }
        }
    }

    void CheckHouses()
    {
        const std::string_view file = ContentPack::BuildingsFile;
        if (!Readable(file))
        {
            return;
        }
        const auto& houses = _pack.Houses.Houses;
        // A wrong number of houses does not stop the check; the loop below still examines the
        // houses that are there.
        if (houses.size() != HousesConfig::Order.size())
        {
            Problem(file, "/Houses",
                    std::to_string(houses.size()) + " houses; expected the five houses SheriffHouse, Storage, "
                                                    "FishFarm, CowFarm, ChickenCoop in this order");
        }
        for (std::size_t i = 0; i < houses.size(); ++i)
        {
            const auto& house = houses[i];
            std::string base = At("/Houses", i);
            // The index is tested first because the list may hold more houses than Order; without
            // that test a sixth house would read past the end of the array. Such extra houses are
            // reported only through the count above.
            if (i < HousesConfig::Order.size() && house._houseId != HousesConfig::Order[i])
            {
                Problem(file, base + "/_houseId",
                        "expected " + HouseIdToName(HousesConfig::Order[i]) + " here (the houses are listed as SheriffHouse, "
                                                                            "Storage, FishFarm, CowFarm, ChickenCoop)");
            }
            if (house._levels.size() != HousesConfig::GradesCount)
            {
                Problem(file, base + "/_levels", "a house has exactly 3 grades");
            }
            // Runs over the grades that exist, not over the expected number, so a house with too
            // few or too many grades still has each of them checked.
            for (std::size_t g = 0; g < house._levels.size(); ++g)
            {
                const auto& grade = house._levels[g];
                std::string place = At(base + "/_levels", g);
                if (grade.BuildTime < 0)
                {
                    Problem(file, place + "/BuildTime", "a time may not be negative");
                }
                // The basket times cover each number of stars from 0 to 5, which makes six entries
                // and not five.
                if (grade.StarsTimeConfig.size() != HousesConfig::StarsCount)
                {
                    Problem(file, place + "/StarsTimeConfig", "a grade has exactly 6 basket times, for 0 to 5 stars");
                }
                for (std::size_t s = 0; s < grade.StarsTimeConfig.size(); ++s)
                {
                    if (grade.StarsTimeConfig[s].TimeOfRespawnResource < 1)
                    {
                        Problem(file, At(place + "/StarsTimeConfig", s) + "/TimeOfRespawnResource",
                                "a basket takes at least 1 second to fill");
                    }
                }
            }
            const auto& model = house._buildingModel;
            // Both ends are allowed: -1 and 18 pass, -2 and 19 are reported.
            if (model.CurrentLevel < -1 || model.CurrentLevel > 18)
            {
                Problem(file, base + "/_buildingModel/CurrentLevel", "a house level lies between -1 and 18");
            }
            if (model.RemainingUpgradeTime < 0)
            {
                Problem(file, base + "/_buildingModel/RemainingUpgradeTime", "a time may not be negative");
            }
        }
    }

    void CheckCamera()
    {
        const std::string_view file = ContentPack::CameraFile;
        if (!Readable(file))
        {
            return;
        }
        const auto& camera = _pack.Camera;
        // The two limits are judged together and give one problem, placed at the maximum whichever
        // of them is wrong. Equal limits pass and simply fix the zoom. The portrait limits below
        // are a separate pair under the same rule.
        if (camera._minZoom <= 0.0f || camera._maxZoom < camera._minZoom)
        {
            Problem(file, "/_maxZoom", "zoom limits must be above 0 with the minimum not above the maximum");
        }
        if (camera._minZoomPortrait <= 0.0f || camera._maxZoomPortrait < camera._minZoomPortrait)
        {
            Problem(file, "/_maxZoomPortrait", "zoom limits must be above 0 with the minimum not above the maximum");
        }
        if (camera._initialCamreaZoom <= 0.0f)
        {
            Problem(file, "/_initialCamreaZoom", "the zoom must be above 0");
        }
        const auto& extents = camera._bounds.Extents;
        // An extent of 0 passes; only a negative one on some axis is reported, and one problem
        // covers all three axes.
        if (extents.x < 0.0f || extents.y < 0.0f || extents.z < 0.0f)
        {
            Problem(file, "/_bounds/Extents", "extents may not be negative");
        }
    }

    void CheckGameMessages()
    {
        const std::string_view file = ContentPack::GameMessagesFile;
        if (!Readable(file))
        {
            return;
        }
        // Remembers the first entry of each sender. CheckDuplicates does not fit here, since it
        // prints the key as an item name and a sender is not an item.
        std::map<GameMessageSender, std::size_t> first;
        const auto& messages = _pack.GameMessages._messageConfigs;
        for (std::size_t i = 0; i < messages.size(); ++i)
        {
            auto [it, inserted] = first.emplace(messages[i].Sender, i);
            if (!inserted)
            {
                Problem(file, At("/_messageConfigs", i),
                        "this sender is already configured at " + At("/_messageConfigs", it->second) +
                            "; this entry is never used");
            }
        }
    }

    // Counts the items an interactive tile stands for, as the board builds them, and notes their kind and level.
    std::vector<std::pair<ItemId, std::optional<int32_t>>> ItemsOfTile(const std::string& sprite) const
    {
        return TileItems::ItemsOfTile(_pack, sprite);
    }

    void CheckLevels()
    {
        const std::string_view file = ContentPack::LevelsFile;
        if (!Readable(file))
        {
            return;
        }
        const auto& scenes = _pack.Levels.Scenes;
        // An empty list gets one problem only; asking it for the first game scene as well would
        // report the same lack twice.
        if (scenes.empty())
        {
            Problem(file, "/Scenes", "at least one game scene is needed");
        }
        else if (_pack.Levels.FindByIndex(LevelsConfig::FirstGameSceneIndex) == nullptr)
        {
            Problem(file, "/Scenes", "no scene has the first game scene's index 2");
        }
        // These two maps span all scenes, because an index and a name must each be unique in the
        // whole file. The map of cloud sprites further down is made anew for each scene, so two
        // scenes may use the same cloud sprite.
        std::map<int32_t, std::size_t> indices;
        std::map<std::string, std::size_t> names;
        for (std::size_t i = 0; i < scenes.size(); ++i)
        {
            const auto& scene = scenes[i];
            std::string base = At("/Scenes", i);
            if (scene.SceneIndex < LevelsConfig::FirstGameSceneIndex)
            {
                Problem(file, base + "/SceneIndex", "game scenes are numbered from 2 (0 and 1 are the loader and the interface)");
            }
            if (auto [it, inserted] = indices.emplace(scene.SceneIndex, i); !inserted)
            {
                Problem(file, base + "/SceneIndex", "index " + std::to_string(scene.SceneIndex) + " is already used at " +
                                                        At("/Scenes", it->second));
            }
            // A name with forbidden characters is not entered in the map of names, so it is
            // reported for its characters and not for being used twice as well.
            if (!IsSceneName(scene.Name))
            {
                Problem(file, base + "/Name", "a scene name names its save file: use letters, digits, '_' and '-' only");
            }
            else if (auto [it, inserted] = names.emplace(scene.Name, i); !inserted)
            {
                Problem(file, base + "/Name", "name \"" + scene.Name + "\" is already used at " + At("/Scenes", it->second));
            }
            std::map<std::string, std::size_t> clouds;
            for (std::size_t k = 0; k < scene._cloudLevelTiles.size(); ++k)
            {
                // The position in the list is the level that opens the cells, counted from 1. If
                // entry 3 repeats the sprite of entry 0, the message says that it already opens
                // cells at level 1. Empty entries may repeat, as they name no sprite.
                if (auto [it, inserted] = clouds.emplace(scene._cloudLevelTiles[k], k); !inserted && !it->first.empty())
                {
                    Problem(file, At(base + "/_cloudLevelTiles", k),
                            "sprite \"" + it->first + "\" already opens cells at level " + std::to_string(it->second + 1));
                }
            }
            // A map is known to the pack under its folder and file name. A scene without a map
            // name, or whose map could not be read, has no cells to check and is left out.
            std::string mapFile = std::string(ContentPack::LevelsFolder) + "/" + scene.Map;
            if (!scene.Map.empty() && Readable(mapFile))
            {
                CheckMap(scene);
            }
        }
    }

    void CheckMap(const SceneConfig& scene)
    {
        const LevelMap& map = scene.LevelMap;
        const std::string& file = map.File;
        // These flags switch off only the tests that need the other files. Whether the cells of
        // the layers fit together can be judged from the map alone and is always checked.
        const bool spritesKnown = Readable(ContentPack::SpritesFile);
        const bool itemsKnown = Readable(ContentPack::GameFile) && Readable(ContentPack::ChestsFile);
        if (map.Level.empty())
        {
            Problem(file, "/layers", "the \"level\" layer has no cells");
        }
        const std::pair<std::string_view, const LevelMap::Layer*> layers[] = {
            {LevelMap::LevelLayerName, &map.Level},
            {LevelMap::InteractiveLayerName, &map.Interactive},
            {LevelMap::LockedLayerName, &map.Locked},
            {LevelMap::CloudsLayerName, &map.Clouds},
        };
        for (const auto& [name, layer] : layers)
        {
            for (const auto& [cell, sprite] : *layer)
            {
                std::string place = map.TiledPlace(cell);
                std::string prefix = "layer \"" + std::string(name) + "\": ";
                if (spritesKnown && !_pack.Sprites.Contains(sprite))
                {
                    Problem(file, place, prefix + "sprite \"" + sprite + "\" is not defined in sprites.json");
                }
                // Comparing the addresses tells the level layer from the others. The other layers
                // may only use cells that the level layer has, since a cell exists only where it
                // has a level tile.
                if (layer != &map.Level && map.Level.find(cell) == map.Level.end())
                {
                    Problem(file, place, prefix + "no \"level\" tile under it, so the cell does not exist");
                }
            }
        }
        for (const auto& [cell, sprite] : map.Clouds)
        {
            // 0 stands for a sprite that opens at no level, as the real opening levels start at 1.
            // A cloud with such a sprite has no level at which it would clear.
            if (scene.OpenLevelOf(sprite) == 0)
            {
                Problem(file, map.TiledPlace(cell),
                        "layer \"clouds\": sprite \"" + sprite + "\" is none of the scene's _cloudLevelTiles");
            }
        }
        // Called before the return below, so the places are checked even when the item files are
        // not readable.
        LevelPlacesChecker::Check(_pack, scene, _problems);
        if (!itemsKnown)
        {
            return;
        }
        // The first place of each character in this map. The map is local to the call, so a
        // character may stand once in each scene, but not twice in the same one.
        std::map<ItemId, std::string> characterAt;
        for (const auto& [cell, sprite] : map.Interactive)
        {
            std::string place = map.TiledPlace(cell);
            auto items = ItemsOfTile(sprite);
            // A tile must stand for exactly one item. Leaving here also protects the front() call
            // below, which needs a list that is not empty.
            if (items.empty())
            {
                Problem(file, place, "layer \"interactive\": sprite \"" + sprite +
                                         "\" is no item (not a chain level, resource, obstacle, chest grade or character tile)");
                continue;
            }
            // A sprite shared by several kinds does not tell which item the cell should hold, so
            // none of them is noted as an appearance; the message lists them all.
            if (items.size() > 1)
            {
                std::string kinds;
                for (const auto& [kind, level] : items)
                {
                    kinds += (kinds.empty() ? "" : ", ") + Name(kind);
                }
                Problem(file, place, "layer \"interactive\": sprite \"" + sprite + "\" stands for several items (" + kinds +
                                         "); give each its own sprite");
                continue;
            }
            auto [kind, level] = items.front();
            if (IsCharacter(kind))
            {
                // emplace keeps the first place, so each further tile of the same character is
                // reported with a pointer back to that one. Characters are not noted as
                // appearances, as their sprites are checked in CheckGame.
                if (auto [it, inserted] = characterAt.emplace(kind, place); !inserted)
                {
                    Problem(file, place, "layer \"interactive\": " + Name(kind) + " already stands at " + it->second);
                }
                continue;
            }
            Appears(file, place, kind, level);
        }
    }

    void CheckAlwaysAppearing()
    {
        if (!Readable(ContentPack::GameFile) || !Readable(ContentPack::ChestsFile))
        {
            return;
        }
        // Stars arrive at levels 1 to 3 and three level-3 stars make the star merge.
        if (const auto* star = ConfigLookups::FindChest(_pack.Chests, ItemId::FlyingStar);
            star != nullptr && star->Grades.size() < 3)
        {
            // Turns the found record back into its index for the message. This works only because
            // the record lies inside this same vector; a pointer to a copy would give a
            // meaningless distance.
            auto index = static_cast<std::size_t>(star - _pack.Chests._chests.data());
            Problem(ContentPack::ChestsFile, At("/_chests", index) + "/Grades", "FlyingStar needs 3 grades: stars arrive at levels 1 to 3");
        }
        // Seeds, the plants their merges make and the houses' products come onto the board without any record naming them.
        using Arrival = std::pair<ItemId, std::optional<int32_t>>;
        // The place is "/" because there is no record to point to. A kind listed with an empty
        // level is held to its picture or the existence of its levels, but not to a range; the
        // plants and the star arrive at level 1 and are.
        for (const auto& [kind, level] : {Arrival{ItemId::FlyingSeed, std::nullopt}, Arrival{ItemId::AppleTree, 1},
                                          Arrival{ItemId::CornPlant, 1}, Arrival{ItemId::WheatPlant, 1},
                                          Arrival{ItemId::Fish, std::nullopt}, Arrival{ItemId::Milk, std::nullopt},
                                          Arrival{ItemId::Egg, std::nullopt}, Arrival{ItemId::FlyingStar, 1}})
        {
            Appears(std::string(ContentPack::GameFile), "/", kind, level);
        }
    }

    void CheckAppearances()
    {
        if (!Readable(ContentPack::GameFile) || !Readable(ContentPack::ChestsFile))
        {
            return;
        }
        // Holds the kinds already reported as having no levels, no workshop record or no picture,
        // so a kind used in a hundred places gives one such problem, at its first appearance.
        // Levels out of range are not held back this way, as each place has its own wrong number
        // to correct.
        std::set<ItemId> reported;
        for (const auto& appearance : _appearances)
        {
            ItemId kind = appearance.Kind;
            if (IsCharacter(kind))
            {
                continue;
            }
            if (ItemIdHelpers::IsObstackle(kind))
            {
                // Obstacles dropped or placed come without a level and always have their picture record
                // checked with the obstacles.
                continue;
            }
            if (NeedsCorrectableLevels(appearance))
            {
                int32_t levels = CorrectableLevels(kind);
                // Without levels there is no range to test, so the kind is reported as lacking
                // them and the entry is finished.
                if (levels == 0)
                {
                    if (reported.insert(kind).second)
                    {
                        // The prefix is for places that demand a level whatever the kind normally
                        // does. For an item judged by its own kind the plain statement is enough.
                        std::string why = appearance.Requires == Need::ByKind ? "" : "drops carry a level, but ";
                        Problem(appearance.File, appearance.Place,
                                why + Name(kind) +
                                    (ItemIdHelpers::IsChest(kind)
                                         ? " has no chest grades (add a record to config/chests.json)"
                                         : " has no level sprites (add a MergableSprites record to config/game.json)"));
                    }
                    continue;
                }
                CheckLevelRange(appearance, levels);
                continue;
            }
            // Comes before the picture test, which also fails for a workshop without a record or
            // other picture but whose message would advise adding a resource or level sprites
            // instead of a Workshop record.
            if (IsWorkshopKind(kind) && ConfigLookups::FindWorkshop(_pack.Game, kind) == nullptr)
            {
                if (reported.insert(kind).second)
                {
                    Problem(appearance.File, appearance.Place, Name(kind) + " is a workshop kind without a Workshop record");
                }
                continue;
            }
            if (!HasPicture(kind))
            {
                if (reported.insert(kind).second)
                {
                    Problem(appearance.File, appearance.Place,
                            Name(kind) + " has no picture (add it to Resources or MergableSprites in config/game.json)");
                }
                continue;
            }
            // Reached by kinds that need only a picture. If such a kind has configured levels and
            // the place names one, that level must still exist; a place without a level passes.
            if (int32_t levels = CorrectableLevels(kind); levels > 0 && ItemIdHelpers::HasLevel(kind))
            {
                CheckLevelRange(appearance, levels);
            }
        }
    }

    // Decides whether an entry must have level sprites or chest grades, or can do with a picture.
    // The answer depends on the place as well as the kind: apples from a chest need only a
    // picture, while apples from an obstacle need levels.
    bool NeedsCorrectableLevels(const Appearance& appearance) const
    {
        ItemId kind = appearance.Kind;
        switch (appearance.Requires)
        {
        case Need::Levels:
            return true;
        case Need::ChestDropLevels:
            return !(kind == ItemId::Apple || kind == ItemId::Corn || kind == ItemId::Wheat ||
                     kind == ItemId::PaintedPlank || kind == ItemId::Brick3 || kind == ItemId::Cement3);
        case Need::ByKind:
            return NeedsLevels(kind);
        case Need::Picture:
            return false;
        }
        // Reached only for a value outside the enumeration. The switch has no default, which lets
        // compilers that warn about it point to a need added later without a case.
        return false;
    }

    void CheckLevelRange(const Appearance& appearance, int32_t levels)
    {
        // A missing level passes, since there is nothing to compare. Both ends are valid: with 5
        // levels, 1 and 5 pass while 0 and 6 are reported.
        if (appearance.Level && (*appearance.Level < 1 || *appearance.Level > levels))
        {
            Problem(appearance.File, appearance.Place,
                    "level " + std::to_string(*appearance.Level) + " is outside the " + std::to_string(levels) +
                        " levels of " + Name(appearance.Kind));
        }
    }

    void CheckItemsInfo()
    {
        const std::string_view file = ContentPack::ItemsInfoFile;
        if (!Readable(file))
        {
            return;
        }
        const auto& infos = _pack.ItemsInfo._itemsInfoList;
        // These first tests need only the information file. What each kind requires depends on the
        // game and chest files as well, so that part comes after the second guard.
        CheckDuplicates(file, "/_itemsInfoList", infos, &ItemLevelInfo::Id, "item information of");
        for (std::size_t i = 0; i < infos.size(); ++i)
        {
            if (infos[i].Levels.empty())
            {
                Problem(file, At("/_itemsInfoList", i) + "/Levels", "at least one level entry is needed");
            }
        }
        if (!Readable(ContentPack::GameFile) || !Readable(ContentPack::ChestsFile))
        {
            return;
        }
        // Every kind the player can select on the board gets a caption and text for each of its levels;
        // a broken workshop shows its second entry.
        std::map<ItemId, int32_t> needed;
        for (const auto& appearance : _appearances)
        {
            ItemId kind = appearance.Kind;
            if (IsCharacter(kind) || kind == ItemId::Pot)
            {
                continue;
            }
            // The number depends only on the kind, so writing it again for a later appearance
            // changes nothing. A kind with 5 levels needs 5 entries and one without levels needs
            // 1; the lower bound of 1 also covers a kind that should have levels but has none
            // configured.
            needed[kind] = std::max<int32_t>(1, NeedsLevels(kind) ? LevelsOf(kind) : 1);
        }
        for (const auto& workshop : _pack.Game.Workshops)
        {
            // Must come after the loop above, which gives workshop kinds 1 entry; this raises it
            // to 2. It also adds configured workshops that appear in no list.
            needed[workshop.Id] = 2;
        }
        // The map is sorted by item id, so the problems come out in the same order on each run. A
        // record with more entries than needed is accepted.
        for (const auto& [kind, levels] : needed)
        {
            const ItemLevelInfo* info = nullptr;
            std::size_t index = 0;
            for (std::size_t i = 0; i < infos.size(); ++i)
            {
                if (infos[i].Id == kind)
                {
                    // The index is kept with the record because the message needs the place.
                    // Stopping at the first match follows the rule of the duplicate check, under
                    // which later records of the same kind are not used.
                    info = &infos[i];
                    index = i;
                    break;
                }
            }
            if (info == nullptr)
            {
                Problem(file, "/_itemsInfoList", "no item information for " + Name(kind));
            }
            else if (static_cast<int32_t>(info->Levels.size()) < levels)
            {
                Problem(file, At("/_itemsInfoList", index) + "/Levels",
                        Name(kind) + " needs " + std::to_string(levels) + " level entries, has " +
                            std::to_string(info->Levels.size()));
            }
        }
    }

    void CheckReferences()
    {
        // Sprite names and text keys are tested apart, each only if its own table could be read;
        // otherwise each reference to an unread table would be reported as undefined.
        if (Readable(ContentPack::SpritesFile))
        {
            for (const auto& reference : _pack.SpriteReferences)
            {
                if (!_pack.Sprites.Contains(reference.Name))
                {
                    Problem(reference.File, reference.Place, "sprite \"" + reference.Name + "\" is not defined in sprites.json");
                }
            }
        }
        if (Readable(ContentPack::TextsFile))
        {
            for (const auto& reference : _pack.TextKeyReferences)
            {
                if (!_pack.Texts.Contains(reference.Name))
                {
                    Problem(reference.File, reference.Place, "text key \"" + reference.Name + "\" has no text in texts/en.txt");
                }
            }
            // These keys come from the program and not from a content record, so there is no place
            // that uses them to point to; a missing one is reported against the texts file itself.
            for (std::string_view key : GameTermKeys::All())
            {
                if (!_pack.Texts.Contains(key))
                {
                    Problem(ContentPack::TextsFile, "/", "no text for the game's key \"" + std::string(key) + "\"");
                }
            }
        }
        EconomyContentKeys::Check(_pack, _problems);
    }

    const ContentPack& _pack;
    ContentProblems _problems;
    std::vector<Appearance> _appearances;
};

} // namespace

std::vector<std::string> ContentChecker::Check(const ContentPack& pack, const Platform::IFontGlyphs* fonts)
{
    // The checkers add to this one list in turn, which fixes the order of the report. An empty
    // list means that none of them had anything to add.
    std::vector<std::string> lines;
    CheckRun run(pack, lines);
    run.Run();
    TextsChecker::Check(pack, fonts, lines);
    BankContentChecker::Check(pack, lines);
    AnimationsChecker::Check(pack, lines);
    return lines;
}

std::vector<std::string> ContentChecker::LoadAndCheck(const std::filesystem::path& directory,
                                                      std::unique_ptr<ContentPack>* pack,
                                                      const Platform::IFontGlyphs* fonts)
{
    std::vector<std::string> lines;
    // Loading writes its own problems to the list first. The results of the check are appended
    // afterwards, so a file that could not be loaded is read about before the findings on the
    // content.
    auto loaded = ContentPack::Load(directory, lines);
    auto checked = Check(*loaded, fonts);
    lines.insert(lines.end(), checked.begin(), checked.end());
    // The caller gets the pack only on request, and also when problems were found, so the returned
    // lines have to be looked at before it is used. The move must come after the check, which
    // still reads the pack; with a null argument the pack is released on return.
    if (pack != nullptr)
    {
        *pack = std::move(loaded);
    }
    return lines;
}

} // namespace Hearthly::Merge::Config
