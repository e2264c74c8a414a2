/*
 * Checks the scenes' task graphs against the rest of the content and reports what it finds to
 * ContentProblems, without changing the pack. A GraphCheck works on one graph in stages: names,
 * links, the values in the nodes, the player level at which nodes open, and finally whether the
 * required items can be made by then. That last stage starts from the board and earlier rewards
 * and keeps adding what merging, chests, obstacles, workshops, recipes and dishes give until
 * nothing new appears. It depends on the levels, parents and order worked out by the stage before
 * it.
 */
#include "Config/TaskGraphChecker.h"

#include "Config/AchievementTaskConfig.h"
#include "Config/ConfigLookups.h"
#include "Config/DialogConfig.h"
#include "Config/DoItWithTaskConfig.h"
#include "Config/RequiredResourcesTaskConfig.h"
#include "Config/TaskGraphLoader.h"
#include "Config/TileItems.h"
#include "Config/UpgradeTaskConfig.h"
#include "Core/ItemIdHelpers.h"
#include "Core/ItemLevelMatch.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace Hearthly::Merge::Config
{

namespace
{

// The names the game's own records live under in the device store (with or without the version).
constexpr std::array<std::string_view, 26> ReservedNames{
    "AdsSystem", "Bonuses", "Buildings", "ContentUnlocker", "CookTutorialCompleted", "CurrentDish", "FeedingSystem",
    "FlyingSeedsEnabled", "Grid", "grid", "GridAppearence", "PlayerInfo", "Pots", "PrevSaveLocal", "Sounds",
    "StorageTutorialCompleted", "StorehouseTutorial", "Storehouse", "TutorialCompleted", "UnlockedCellsCount",
    "deviceId", "PlacedToStorage", "RemovetFromStorage", "Save", "Keys", "Story"};

using Obtainable = std::set<std::pair<ItemId, int32_t>>;

// The range is numeric, so a character kind with a value outside 1000 to 1004 would be refused as
// a task's CharacterId.
bool IsCharacterKind(ItemId id)
{
    const auto value = static_cast<int32_t>(id);
    return value >= 1000 && value <= 1004;
}

// Says what a built house adds to the obtainable items in Closure; a house without a product here
// adds nothing.
std::optional<ItemId> HouseProduct(HouseId house)
{
    switch (house)
    {
    case HouseId::SheriffHouse:
        return ItemId::Coin;
    case HouseId::FishFarm:
        return ItemId::Fish;
    case HouseId::CowFarm:
        return ItemId::Milk;
    case HouseId::ChickenCoop:
        return ItemId::Egg;
    default:
        return std::nullopt;
    }
}

// Holds the working state for checking one graph. It keeps references to the pack, the graph and
// the problem list, so all three must outlive it. Check builds a temporary one per graph, which
// gives every run empty tables.
class GraphCheck
{
public:
    GraphCheck(const ContentPack& pack, const TaskGraphConfig& graph, ContentProblems& problems)
        : _pack(pack), _graph(graph), _problems(problems), _file(graph.File)
    {
    }

    // The order matters: _index has to be full before ComputeOpenLevels follows NextNodes, and
    // CheckPlayable reads the levels, parents and order that ComputeOpenLevels leaves behind. A
    // problem in one stage does not stop the later ones, so a single run can report many.
    void Run()
    {
        for (std::size_t i = 0; i < _graph.Nodes.size(); ++i)
        {
            _index[_graph.Nodes[i].get()] = i;
        }
        CheckNames();
        CheckLinks();
        CheckNodes();
        ComputeOpenLevels();
        // The story is authored for the scene's own map; a level played in its place (the
        // --level option) is not held to it.
        if (PlaysOwnMap())
        {
            CheckPlayable();
        }
    }

private:
    std::string NodePlace(std::size_t i) const { return "/Nodes/" + std::to_string(i); }
    // Builds places such as /Nodes/3/Record/Rewards/0 for the fourth node, to which Resource then
    // adds /Count or /Level. Problems with Name and NextNodes start from NodePlace instead,
    // without the Record part.
    std::string RecordPlace(std::size_t i, std::string_view member) const
    {
        return NodePlace(i) + "/Record/" + std::string(member);
    }
    void Problem(const std::string& place, const std::string& what) { _problems.Add(_file, place, what); }

    // Callers read 0 as "no known levels" and then leave out their level rule.
    int32_t LevelsOf(ItemId kind) const { return ConfigLookups::GetTileLevels(_pack.Game, _pack.Chests, kind); }
    // The length of the level-up list sets the cap: with 30 entries a task may ask for player
    // level 30 at most.
    int32_t MaxPlayerLevel() const { return static_cast<int32_t>(_pack.LevelupRewards.LevelsRewards.size()); }

    void CheckNames()
    {
        std::map<std::string, std::size_t> seen;
        for (std::size_t i = 0; i < _graph.Nodes.size(); ++i)
        {
            const std::string& name = _graph.Nodes[i]->Name;
            if (!TaskGraphChecker::IsSafeName(name))
            {
                Problem(NodePlace(i) + "/Name", "name \"" + name + "\" must be 1 to 64 letters, digits, '_' or '-'");
            }
            else if (TaskGraphChecker::IsReservedName(name))
            {
                Problem(NodePlace(i) + "/Name", "name \"" + name + "\" would overwrite the game's own saved record");
            }
            // emplace keeps the first holder of the name, so a third node with it is also reported
            // against the first one. This runs for unsafe and reserved names too, so one node can
            // get two problems.
            if (auto [it, inserted] = seen.emplace(name, i); !inserted)
            {
                Problem(NodePlace(i) + "/Name", "name \"" + name + "\" is already used at " + NodePlace(it->second));
            }
        }
    }

    void CheckLinks()
    {
        std::vector<const TaskConfig*> firsts;
        for (std::size_t i = 0; i < _graph.Nodes.size(); ++i)
        {
            const auto& node = *_graph.Nodes[i];
            for (std::size_t k = 0; k < node.NextNodeNames.size(); ++k)
            {
                // The authored names are tested rather than the pointers, so the message can quote
                // the name that was not found.
                if (_graph.Find(node.NextNodeNames[k]) == nullptr)
                {
                    Problem(NodePlace(i) + "/NextNodes/" + std::to_string(k),
                            "next node \"" + node.NextNodeNames[k] + "\" is not in the graph");
                }
            }
            if (node.IsFirstTask)
            {
                firsts.push_back(&node);
            }
        }
        if (firsts.empty())
        {
            Problem("/Nodes", "no node is a first task (IsFirstTask), so a fresh game opens nothing");
            // Stopping here avoids reporting every node as unreachable, which would follow from an
            // empty starting set.
            return;
        }
        std::set<const TaskConfig*> reached(firsts.begin(), firsts.end());
        std::vector<const TaskConfig*> queue(firsts.begin(), firsts.end());
        // Walks the links from all first tasks together. Nodes are taken from the back, so the
        // walk goes deep first; the order has no effect on which nodes are reached.
        while (!queue.empty())
        {
            const TaskConfig* node = queue.back();
            queue.pop_back();
            for (const auto* next : node->NextNodes)
            {
                // insert succeeds once per node, so a node is queued at most once and a cycle can
                // not keep the loop alive.
                if (next != nullptr && reached.insert(next).second)
                {
                    queue.push_back(next);
                }
            }
        }
        for (std::size_t i = 0; i < _graph.Nodes.size(); ++i)
        {
            if (reached.count(_graph.Nodes[i].get()) == 0)
            {
                Problem(NodePlace(i), "node \"" + _graph.Nodes[i]->Name + "\" can not be reached from a first task");
            }
        }
    }

    void Text(std::size_t i, const std::string& place, const std::string& prefix, const std::string& key)
    {
        // An empty key means no text and passes; a text that must exist needs its own check, as
        // CheckNodes does for Line1Key.
        if (key.empty())
        {
            return;
        }
        if (!_pack.Texts.Contains(prefix + key))
        {
            Problem(place, "text \"" + prefix + key + "\" is not in " + std::string(ContentPack::TextsFile));
        }
        (void)i;
    }

    void Resource(const std::string& place, const TaskResource& resource, bool countMayBeZero = false)
    {
        if (!IsNamedItemId(resource.ItemId))
        {
            Problem(place + "/ItemId", "unknown item kind " + ItemIdToName(resource.ItemId));
            // Without a known kind the level has no range to be held to, so the remaining checks
            // are left out.
            return;
        }
        if (resource.Count < (countMayBeZero ? 0 : 1) || resource.Count > 99)
        {
            Problem(place + "/Count", "count " + std::to_string(resource.Count) + " must be 1 to 99");
        }
        Level(place + "/Level", resource.ItemId, resource.Level);
    }

    // Checks a level against its kind. Kinds without levels, and characters, accept 0 and 1 alike.
    // A kind with 5 levels accepts 1 to 5, so 0 and 6 are reported. If LevelsOf gives 0 for a
    // levelled kind, any level passes.
    void Level(const std::string& place, ItemId kind, int32_t level)
    {
        if (!ItemIdHelpers::HasLevel(kind) || IsCharacterKind(kind))
        {
            if (level < 0 || level > 1)
            {
                Problem(place, ItemIdToName(kind) + " has no levels; write level 1 (or leave it out)");
            }
            return;
        }
        const int32_t levels = LevelsOf(kind);
        if (levels > 0 && (level < 1 || level > levels))
        {
            Problem(place, ItemIdToName(kind) + " has levels 1 to " + std::to_string(levels) + ", not " +
                               std::to_string(level));
        }
    }

    void CheckNodes()
    {
        for (std::size_t i = 0; i < _graph.Nodes.size(); ++i)
        {
            const TaskConfig& node = *_graph.Nodes[i];
            const auto& text = node.TextOfTask;
            Text(i, RecordPlace(i, "TextOfTask/String1Key"), "TaskTexts/", text.String1Key);
            Text(i, RecordPlace(i, "TextOfTask/String2Key"), "TaskTexts/", text.String2Key);
            Text(i, RecordPlace(i, "TextOfTask/String3Key"), "TaskTexts/", text.String3Key);
            if (!IsCharacterKind(node.CharacterId))
            {
                Problem(RecordPlace(i, "CharacterId"), ItemIdToName(node.CharacterId) + " is not a character");
            }
            for (std::size_t k = 0; k < node.Rewards.size(); ++k)
            {
                Resource(RecordPlace(i, "Rewards/" + std::to_string(k)), node.Rewards[k]);
            }
            for (std::size_t k = 0; k < node.Tutorial.TutorialElements.size(); ++k)
            {
                const auto& element = node.Tutorial.TutorialElements[k];
                Level(RecordPlace(i, "Tutorial/TutorialElements/" + std::to_string(k) + "/Level"), element.ItemId,
                      element.Level);
            }
            // NextSceneIndex is tested on last tasks alone; on other nodes its value is not looked
            // at here.
            if (node.IsLastTask && _pack.Levels.FindByIndex(node.NextSceneIndex) == nullptr)
            {
                Problem(RecordPlace(i, "NextSceneIndex"),
                        "scene " + std::to_string(node.NextSceneIndex) + " is not in " + std::string(ContentPack::LevelsFile));
            }
            // The cast picks out every record type derived from RequiredResourcesTaskConfig,
            // RemoveTaskConfig among them, so their item lists need no case in the switch below.
            if (const auto* required = dynamic_cast<const RequiredResourcesTaskConfig*>(&node))
            {
                for (std::size_t k = 0; k < required->RequiredResources.size(); ++k)
                {
                    Resource(RecordPlace(i, "RequiredResources/" + std::to_string(k)), required->RequiredResources[k]);
                }
            }
            // The static casts below rely on Kind() telling the record's real type; a type that
            // returned another's kind would make them undefined behaviour.
            switch (node.Kind())
            {
            case TaskConfigKind::DialogConfig:
            {
                const auto& dialog = static_cast<const DialogConfig&>(node);
                if (dialog.Phrases.empty())
                {
                    Problem(RecordPlace(i, "Phrases"), "a dialog needs at least one phrase");
                }
                for (std::size_t k = 0; k < dialog.Phrases.size(); ++k)
                {
                    const auto& phrase = dialog.Phrases[k];
                    const std::string place = RecordPlace(i, "Phrases/" + std::to_string(k));
                    if (phrase.Line1Key.empty())
                    {
                        Problem(place + "/Line1Key", "a phrase needs its first line");
                    }
                    // An empty first line was reported just above, and Text ignores empty keys, so
                    // it yields one problem and not two.
                    Text(i, place + "/Line1Key", "Dialogs/", phrase.Line1Key);
                    Text(i, place + "/Line2Key", "Dialogs/", phrase.Line2Key);
                }
                break;
            }
            case TaskConfigKind::UpgradeTaskConfig:
            {
                const auto& upgrade = static_cast<const UpgradeTaskConfig&>(node);
                // A house counts as unknown when its name holds nothing but digits and minus
                // signs, so "17" or "-1" fails while one letter is enough to pass. An empty name
                // fails as well, since find_first_not_of then finds nothing.
                if (HouseIdToName(upgrade.HouseId).find_first_not_of("0123456789-") == std::string::npos)
                {
                    Problem(RecordPlace(i, "HouseId"), "unknown house");
                }
                if (upgrade.NextBuildingLevel < 0 || upgrade.NextBuildingLevel > 3)
                {
                    Problem(RecordPlace(i, "NextBuildingLevel"), "grade must be 0 to 3");
                }
                if (upgrade.NextLevelStarsCount < 0 || upgrade.NextLevelStarsCount > 5)
                {
                    Problem(RecordPlace(i, "NextLevelStarsCount"), "stars must be 0 to 5");
                }
                // The limit is 604800 seconds, and both ends are allowed.
                if (upgrade.BuildTimeSeconds < 0 || upgrade.BuildTimeSeconds > 7 * 24 * 3600)
                {
                    Problem(RecordPlace(i, "BuildTimeSeconds"), "build time must be 0 to a week");
                }
                if (upgrade.MinimumPlayerLevel < 0 || upgrade.MinimumPlayerLevel > MaxPlayerLevel())
                {
                    Problem(RecordPlace(i, "MinimumPlayerLevel"), "player level must be 0 to " + std::to_string(MaxPlayerLevel()));
                }
                break;
            }
            case TaskConfigKind::AchievementTaskConfig:
            {
                const auto& achievement = static_cast<const AchievementTaskConfig&>(node);
                // Unlike an upgrade's minimum, 0 is refused here, so an achievement has to name a
                // level.
                if (achievement.RequiredLevel < 1 || achievement.RequiredLevel > MaxPlayerLevel())
                {
                    Problem(RecordPlace(i, "RequiredLevel"), "player level must be 1 to " + std::to_string(MaxPlayerLevel()));
                }
                break;
            }
            case TaskConfigKind::DoItWithTaskConfig:
            {
                const auto& with = static_cast<const DoItWithTaskConfig&>(node);
                Level(RecordPlace(i, "FromResourceLevel"), with.FromResource, with.FromResourceLevel);
                Level(RecordPlace(i, "RequiredResourceLevel"), with.RequiredResourceId, with.RequiredResourceLevel);
                if (with.RequiredResourcesCount < 1 || with.RequiredResourcesCount > 99)
                {
                    Problem(RecordPlace(i, "RequiredResourcesCount"), "count must be 1 to 99");
                }
                break;
            }
            default:
                break;
            }
        }
    }

    // The player level at which each node can open, and the nodes done before it (its ancestors).
    void ComputeOpenLevels()
    {
        const std::size_t n = _graph.Nodes.size();
        // -1 stands for a node that no path has reached yet; 0 is a real level, the one first
        // tasks open at.
        _openLevel.assign(n, -1);
        _ancestors.assign(n, {});
        _parent.assign(n, -1);
        _order.clear();
        std::vector<std::size_t> queue;
        for (std::size_t i = 0; i < n; ++i)
        {
            if (_graph.Nodes[i]->IsFirstTask)
            {
                _openLevel[i] = 0;
                queue.push_back(i);
                _order.push_back(i);
            }
        }
        // Longest-path style relaxation over a graph that may hold cycles: bounded passes.
        for (std::size_t pass = 0; pass < n + 1 && !queue.empty(); ++pass)
        {
            std::vector<std::size_t> nextQueue;
            for (std::size_t i : queue)
            {
                // Successors open when this node is done, which may be at a higher level than the
                // one it opened at.
                const int32_t done = DoneLevel(i);
                for (const auto* next : _graph.Nodes[i]->NextNodes)
                {
                    auto it = _index.find(next);
                    // A null link, or a pointer to a record outside this graph, has no entry and
                    // leads nowhere.
                    if (it == _index.end())
                    {
                        continue;
                    }
                    const std::size_t j = it->second;
                    bool changed = false;
                    // The lowest level wins, since one finished predecessor is enough to open a
                    // node. If j was reached at level 5 and a predecessor done at 3 turns up, j
                    // drops to 3 and is queued again so that its own successors can drop too.
                    if (_openLevel[j] < 0 || (done < _openLevel[j] && !_graph.Nodes[j]->IsFirstTask))
                    {
                        _openLevel[j] = done;
                        changed = true;
                    }
                    std::set<std::size_t> merged = _ancestors[j];
                    merged.insert(i);
                    merged.insert(_ancestors[i].begin(), _ancestors[i].end());
                    // The ancestors are taken once, from the node that finds j first. With A as
                    // first task and links A to B to C, C gets {A, B} and parent B. A later path
                    // may still lower the level but leaves ancestors, parent and order alone;
                    // joining two paths would count rewards of tasks the player may not have done.
                    if (merged.size() != _ancestors[j].size() && _ancestors[j].empty())
                    {
                        _ancestors[j] = std::move(merged);
                        _parent[j] = static_cast<int64_t>(i);
                        _order.push_back(j);
                        changed = true;
                    }
                    if (changed)
                    {
                        nextQueue.push_back(j);
                    }
                }
            }
            // Only changed nodes go into the next pass; a pass that changes nothing empties the
            // queue and ends the loop.
            queue = std::move(nextQueue);
        }
    }

    // The map counts as the scene's own when its File is the path the scene names inside the
    // levels folder. A graph whose scene is not listed gives false, so CheckPlayable is not run
    // for it.
    bool PlaysOwnMap() const
    {
        for (const auto& scene : _pack.Levels.Scenes)
        {
            if (scene.Name == _graph.Scene)
            {
                return scene.LevelMap.File == std::string(ContentPack::LevelsFolder) + "/" + scene.Map;
            }
        }
        return false;
    }

    // Gives the lowest player level at which the node can be finished: the level it opens at,
    // raised to what an achievement or upgrade demands. An upgrade that opens at 4 but needs level
    // 7 is done at 7, and passes 7 on to its successors. The -1 of an unreached node counts as 0.
    int32_t DoneLevel(std::size_t i) const
    {
        const TaskConfig& node = *_graph.Nodes[i];
        int32_t level = std::max(_openLevel[i], 0);
        if (const auto* a = dynamic_cast<const AchievementTaskConfig*>(&node))
        {
            level = std::max(level, a->RequiredLevel);
        }
        if (const auto* u = dynamic_cast<const UpgradeTaskConfig*>(&node))
        {
            level = std::max(level, u->MinimumPlayerLevel);
        }
        return level;
    }

    // The set sorts by kind and then by level, so INT32_MIN lands on the kind's first entry and
    // the loop covers just that kind. ItemLevelMatch decides for each entry whether it meets the
    // wanted level.
    static bool Has(const Obtainable& items, ItemId id, int32_t level)
    {
        for (auto it = items.lower_bound({id, INT32_MIN}); it != items.end() && it->first == id; ++it)
        {
            if (ItemLevelMatch::Matches(it->first, it->second, id, level))
            {
                return true;
            }
        }
        return false;
    }

    // Relies on the same ordering: if the first entry at or after the bound has another kind, this
    // kind is missing.
    static bool HasAnyLevel(const Obtainable& items, ItemId id)
    {
        auto it = items.lower_bound({id, INT32_MIN});
        return it != items.end() && it->first == id;
    }

    // Everything the board and the game's producers can give by that player level, starting from
    // the board, the level-up rewards and the given task rewards.
    // seed: what an earlier node could make with less, which only grows (saves most of the work).
    Obtainable Closure(int32_t playerLevel, const std::set<std::size_t>& doneTasks, const Obtainable* seed) const
    {
        Obtainable items = seed != nullptr ? *seed : Obtainable{};
        // Levels below 1 are stored as 1, so an authored 0 and an authored 1 make one entry.
        const auto add = [&items](ItemId id, int32_t level) { items.insert({id, std::max(level, 1)}); };
        for (const auto& scene : _pack.Levels.Scenes)
        {
            if (scene.Name != _graph.Scene)
            {
                continue;
            }
            const auto& map = scene.LevelMap;
            for (const auto& [cell, tile] : map.Level)
            {
                int32_t open = 0;
                if (auto cloud = map.Clouds.find(cell); cloud != map.Clouds.end())
                {
                    // A cell under the third cloud tile opens at level 3, so it is skipped while
                    // the player level is 2. A cell without a cloud keeps 0 and is open from the
                    // start.
                    open = scene.OpenLevelOf(cloud->second);
                }
                if (open > playerLevel)
                {
                    continue;
                }
                // The marker makes unlocking a cell something a task can ask for; an item lying on
                // the locked cell is still counted below.
                if (map.Locked.count(cell) != 0)
                {
                    add(ItemId::LockedCellMarker, 1);
                }
                if (auto item = map.Interactive.find(cell); item != map.Interactive.end())
                {
                    for (const auto& [kind, level] : TileItems::ItemsOfTile(_pack, item->second))
                    {
                        add(kind, level.value_or(1));
                    }
                }
            }
        }
        // The cooking window puts the pot on the board; it is never made from other items.
        add(ItemId::Pot, 1);
        const auto& levelRewards = _pack.LevelupRewards.LevelsRewards;
        // Level 1 takes entry 0, so at player level 3 the entries 0, 1 and 2 count. The size test
        // covers player levels past the end of the list.
        for (int32_t level = 1; level <= playerLevel && level <= static_cast<int32_t>(levelRewards.size()); ++level)
        {
            for (const auto& reward : levelRewards[static_cast<std::size_t>(level - 1)].Rewards)
            {
                add(reward.ItemId, reward.Level);
            }
        }
        std::set<HouseId> built;
        for (std::size_t t : doneTasks)
        {
            for (const auto& reward : _graph.Nodes[t]->Rewards)
            {
                add(reward.ItemId, reward.Level);
            }
            // Only an upgrade to grade 1 or more makes its house a producer; a step that stays at
            // grade 0 does not.
            if (const auto* u = dynamic_cast<const UpgradeTaskConfig*>(_graph.Nodes[t].get()); u && u->NextBuildingLevel > 0)
            {
                built.insert(u->HouseId);
            }
        }
        for (HouseId house : built)
        {
            if (auto product = HouseProduct(house))
            {
                add(*product, 1);
            }
        }
        // Repeats until a pass adds nothing. A kind with 4 levels, known at level 1, gains 2, 3
        // and 4 in three passes, and a fourth with nothing else to add ends the loop. It must end,
        // because items are only added and their kinds and levels come from finite content.
        for (bool grew = true; grew;)
        {
            const std::size_t before = items.size();
            // Walking a copy means a pass expands just what was known at its start; items added by
            // this inner loop get their turn in the next pass.
            const Obtainable snapshot = items;
            for (const auto& [kind, level] : snapshot)
            {
                const int32_t levels = LevelsOf(kind);
                // Merging is taken to be possible whenever a level is reachable, whatever the
                // number of items at hand; the top level goes no further.
                if (ItemIdHelpers::HasLevel(kind) && level < levels)
                {
                    add(kind, level + 1);
                }
                if (const auto* chest = ConfigLookups::FindChest(_pack.Chests, kind))
                {
                    // A level 1 chest uses grade 0 of the list. A level with no grade gives no
                    // drops instead of reading past the end.
                    const auto grade = static_cast<std::size_t>(std::max(level, 1) - 1);
                    if (grade < chest->Grades.size())
                    {
                        for (const auto& drop : chest->Grades[grade].DropResources)
                        {
                            add(drop.ResourceId, drop.Level);
                        }
                    }
                }
                if (const auto* obstacle = ConfigLookups::FindObstacle(_pack.Game, kind))
                {
                    // Every step's drops count: a reachable obstacle is taken to be cleared
                    // completely.
                    for (const auto& step : obstacle->Steps)
                    {
                        for (const auto& drop : step.DropResources)
                        {
                            add(drop.ResourceId, drop.Level);
                        }
                    }
                }
                if (const auto* workshop = ConfigLookups::FindWorkshop(_pack.Game, kind))
                {
                    add(workshop->ProducingResourceId, 1);
                    for (const auto& drop : workshop->DropResources)
                    {
                        add(drop.ResourceId, drop.Level);
                    }
                }
            }
            // Merged seeds grow into young plants.
            if (HasAnyLevel(items, ItemId::FlyingSeed))
            {
                add(ItemId::AppleTree, 1);
                add(ItemId::CornPlant, 1);
                add(ItemId::WheatPlant, 1);
            }
            for (const auto& workshop : _pack.Game.Workshops)
            {
                // A workshop becomes obtainable once its resource can reach the top level. Without
                // known levels top is 0 and the workshop is not added here.
                const int32_t top = LevelsOf(workshop.ResourceId);
                if (top > 0 && Has(items, workshop.ResourceId, top))
                {
                    add(workshop.Id, 1);
                }
            }
            for (const auto& recipe : _pack.Recipes._recipes)
            {
                const bool all = std::all_of(recipe.Components.begin(), recipe.Components.end(),
                                             [&](const RecipeComponent& c) { return HasAnyLevel(items, c.ItemId); });
                // all_of is true for an empty list, so without the second test a recipe with no
                // components would give its result for nothing.
                if (all && !recipe.Components.empty())
                {
                    add(recipe.Result, 1);
                }
            }
            for (const auto& character : _pack.Characters.Characters)
            {
                for (const auto& dish : character.Dishes)
                {
                    // A dish that can be made at any level counts as given to its character, which
                    // brings its rewards into the set.
                    if (HasAnyLevel(items, dish.ItemId))
                    {
                        for (const auto& reward : dish.Rewards)
                        {
                            add(reward.ItemId, reward.Level);
                        }
                    }
                }
            }
            // Nothing is ever removed from items, so comparing sizes is enough to notice a change.
            grew = items.size() != before;
        }
        return items;
    }

    // Reports an item that Closure could not make. Kind and level are compared but not the count,
    // since the set holds what can be made and not how many. An unnamed kind in RequiredResources
    // was already reported by Resource, so it is passed over.
    void Need(std::size_t i, const Obtainable& items, const std::string& place, ItemId id, int32_t level)
    {
        if (!IsNamedItemId(id) || Has(items, id, level))
        {
            return;
        }
        Problem(place, ItemIdToName(id) + (ItemIdHelpers::HasLevel(id) ? " level " + std::to_string(level) : "") +
                           " is required, but nothing the board, producers, chests, drops, recipes or earlier "
                           "rewards give makes it by player level " +
                           std::to_string(std::max(_openLevel[i], 0)));
    }

    // Builds the obtainable set of each reached node, with the rewards of its ancestors, and tests
    // the items the node asks for against it.
    void CheckPlayable()
    {
        // Parents come before their children in discovery order, so each node starts from what its
        // parent could already make.
        std::vector<std::optional<Obtainable>> closures(_graph.Nodes.size());
        for (std::size_t i : _order)
        {
            // A first task that other nodes link to can stand in _order twice; its set is built
            // the first time.
            if (closures[i].has_value() || _openLevel[i] < 0)
            {
                continue;
            }
            const TaskConfig& node = *_graph.Nodes[i];
            // What the task can use: the level it can be done at (an upgrade waits for its level).
            const int32_t level = DoneLevel(i);
            const Obtainable* seed = nullptr;
            if (_parent[i] >= 0)
            {
                const auto p = static_cast<std::size_t>(_parent[i]);
                // The parent's set is a fit start only if it was built for no higher a level. The
                // parent is the node that found this one first, so it may be done at 8 while
                // another path opens this node at 3; its set could then hold items out of reach,
                // and Closure starts empty instead. The same happens when the parent's set is not
                // built yet.
                if (closures[p].has_value() && DoneLevel(p) <= level)
                {
                    // The pointer stays valid because closures has its full size from the start
                    // and is not resized.
                    seed = &*closures[p];
                }
            }
            closures[i] = Closure(level, _ancestors[i], seed);
            const Obtainable& items = *closures[i];
            if (const auto* required = dynamic_cast<const RequiredResourcesTaskConfig*>(&node))
            {
                for (std::size_t k = 0; k < required->RequiredResources.size(); ++k)
                {
                    const auto& r = required->RequiredResources[k];
                    Need(i, items, RecordPlace(i, "RequiredResources/" + std::to_string(k)), r.ItemId, r.Level);
                }
            }
            if (const auto* with = dynamic_cast<const DoItWithTaskConfig*>(&node))
            {
                Need(i, items, RecordPlace(i, "FromResource"), with->FromResource, with->FromResourceLevel);
                Need(i, items, RecordPlace(i, "RequiredResourceId"), with->RequiredResourceId,
                     with->RequiredResourceLevel);
            }
        }
    }

    const ContentPack& _pack;
    const TaskGraphConfig& _graph;
    ContentProblems& _problems;
    std::string _file;
    // Maps a record's address to its position in Nodes; the graph owns the records, so it must not
    // change during a run.
    std::map<const TaskConfig*, std::size_t> _index;
    // Indexed by node position, as are _ancestors and _parent.
    std::vector<int32_t> _openLevel;
    std::vector<std::set<std::size_t>> _ancestors;
    // The node that first opened each node (-1 for first tasks), and the order they were found in.
    std::vector<int64_t> _parent;
    std::vector<std::size_t> _order;
};

} // namespace

// Uses explicit ASCII ranges, so the result does not depend on the locale and the bytes of a
// non-ASCII UTF-8 letter are refused. The length is counted in bytes.
bool TaskGraphChecker::IsSafeName(const std::string& name)
{
    if (name.empty() || name.size() > MaxNameLength)
    {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// The comparison minds case, so "Grid" and "grid" need separate entries in the list. "Grid_1.07"
// is refused as well, while "Grid_2" is free.
bool TaskGraphChecker::IsReservedName(const std::string& name)
{
    for (auto reserved : ReservedNames)
    {
        if (name == reserved || name == std::string(reserved) + "_1.07")
        {
            return true;
        }
    }
    return false;
}

// Goes through the scenes and looks for graphs by scene name, so a graph whose Scene matches no
// listed scene is not examined. A scene whose graph file IsReadable turns down gets no graph
// checks.
void TaskGraphChecker::Check(const ContentPack& pack, ContentProblems& problems)
{
    for (const auto& scene : pack.Levels.Scenes)
    {
        const std::string file = TaskGraphLoader::GraphFile(scene.Name);
        if (!pack.IsReadable(file))
        {
            continue;
        }
        for (const auto& graph : pack.TaskGraphs)
        {
            if (graph.Scene == scene.Name)
            {
                GraphCheck(pack, graph, problems).Run();
            }
        }
    }
}

} // namespace Hearthly::Merge::Config
