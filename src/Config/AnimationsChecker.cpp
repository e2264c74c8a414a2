/*
 * Compares the item animation lists with the skeleton rigs, the game's kinds and the chests, and
 * turns mismatches into problem lines. Check builds a short-lived AnimationsCheck and runs it
 * once: Run finds the rig, CheckClipNames then tests the names written in the lists, and
 * CheckEntries tests whether the kinds of the game have the entries they need. Which of these
 * steps run depends on which files of the pack were readable, so one unreadable file does not
 * cause a flood of follow-on problems. The pack is only read; the result is what gets appended to
 * the caller's lines.
 */
#include "Config/AnimationsChecker.h"

#include "Config/AnimationsReader.h"
#include "Config/ConfigLookups.h"
#include "Config/ContentPack.h"
#include "Config/ContentProblems.h"
#include "Core/ItemIdHelpers.h"

#include <algorithm>
#include <map>
#include <set>

namespace Hearthly::Merge::Config
{

namespace
{

// Builds the place of a list element, and nests for lists within lists:
// At(At("/_mergableItemsAnimations", 1) + "/Levels", 2) gives
// "/_mergableItemsAnimations/1/Levels/2".
std::string At(std::string_view base, std::size_t index)
{
    return std::string(base) + "/" + std::to_string(index);
}

// The board draws Cookie and every kind after Crystal (the tomato line, the characters) with a
// plain picture; every other kind has an animated view.
bool HasAnimatedView(ItemId id)
{
    // Depends on the order of the ItemId values: a kind added after Crystal counts as a plain
    // picture, and CheckEntries then asks for no workshop or level clips for it.
    return static_cast<int32_t>(id) <= static_cast<int32_t>(ItemId::Crystal) && id != ItemId::Cookie;
}

// One pass over one pack. It keeps references to the pack and to its animation lists, so it must
// not outlive them.
class AnimationsCheck
{
public:
    AnimationsCheck(const ContentPack& pack, std::vector<std::string>& lines)
        : _pack(pack), _config(pack.ItemsAnimations), _problems(lines)
    {
    }

    // The rig has to be found before CheckClipNames, because Clip looks names up in it. Without a
    // readable animations file there is nothing to compare, and the check ends with no problem of
    // its own.
    void Run()
    {
        const bool skeletons = _pack.IsReadable(AnimationsReader::SkeletonsFile);
        if (!_pack.IsReadable(File))
        {
            return;
        }
        if (skeletons)
        {
            // A null rig switches off the lookup of clip names but not the test for required ones.
            // A misspelt rig name therefore gives one problem here, not one more for every clip in
            // the lists.
            _rig = _pack.Skeletons.FindRig(_config._rig);
            if (_rig == nullptr)
            {
                Problem("/_rig", "rig \"" + _config._rig + "\" is not defined in " +
                                     std::string(AnimationsReader::SkeletonsFile));
            }
        }
        CheckClipNames();
        // Kinds, grades and levels come from these two files. If either is unreadable its lists
        // cannot be relied on, and entries would be reported wrongly.
        if (_pack.IsReadable(ContentPack::GameFile) && _pack.IsReadable(ContentPack::ChestsFile))
        {
            CheckEntries();
        }
    }

private:
    static constexpr std::string_view File = AnimationsReader::ItemsAnimationsFile;

    void Problem(std::string_view place, std::string_view what) { _problems.Add(File, place, what); }

    // A named clip must exist; an empty name is allowed only where required is false.
    void Clip(const std::string& place, const std::string& name, bool required)
    {
        // An empty name ends the check here in both cases, so it is never looked up in the rig.
        if (name.empty())
        {
            if (required)
            {
                Problem(place, "a clip name is required here");
            }
            return;
        }
        if (_rig != nullptr && _rig->FindClip(name) == nullptr)
        {
            Problem(place, "clip \"" + name + "\" is not defined in rig \"" + _rig->Name + "\"");
        }
    }

    // Reports each entry whose kind an earlier entry of the same list already has. It works for
    // any entry type with an ItemId member.
    template <typename T>
    void Duplicates(std::string_view list, const std::vector<T>& entries)
    {
        std::map<ItemId, std::size_t> first;
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            // emplace leaves an existing element alone, so the map keeps the first index of each
            // kind. With the same kind at 0, 2 and 5, problems are reported at 2 and 5, and both
            // point back to 0.
            const auto [it, inserted] = first.emplace(entries[i].ItemId, i);
            if (!inserted)
            {
                Problem(At(list, i) + "/ItemId", "the animations of " + ItemIdToName(entries[i].ItemId) +
                                                     " are already given at " + At(list, it->second));
            }
        }
    }

    void CheckClipNames()
    {
        const auto& workshops = _config._workshopItemsAnimations;
        for (std::size_t i = 0; i < workshops.size(); ++i)
        {
            const std::string base = At("/_workshopItemsAnimations", i);
            const auto& w = workshops[i];
            // The reader takes all six workshop clips as optional, so a missing Start clip is
            // reported only here. The Idle clips may stay empty, but one that is named must exist.
            Clip(base + "/ReadyStart", w.ReadyStart, true);
            Clip(base + "/ReadyIdle", w.ReadyIdle, false);
            Clip(base + "/ProducingStart", w.ProducingStart, true);
            Clip(base + "/ProducingIdle", w.ProducingIdle, false);
            Clip(base + "/BrokenStart", w.BrokenStart, true);
            Clip(base + "/BrokenIdle", w.BrokenIdle, false);
        }
        Duplicates("/_workshopItemsAnimations", workshops);
        const auto& mergables = _config._mergableItemsAnimations;
        for (std::size_t i = 0; i < mergables.size(); ++i)
        {
            for (std::size_t level = 0; level < mergables[i].Levels.size(); ++level)
            {
                Clip(At(At("/_mergableItemsAnimations", i) + "/Levels", level), mergables[i].Levels[level], true);
            }
        }
        Duplicates("/_mergableItemsAnimations", mergables);
        const auto& singles = _config._singleItemAnimations;
        for (std::size_t i = 0; i < singles.size(); ++i)
        {
            Clip(At("/_singleItemAnimations", i) + "/Animation", singles[i].Animation, true);
        }
        Duplicates("/_singleItemAnimations", singles);
        const auto& chests = _config._chestOpenAnimations;
        for (std::size_t i = 0; i < chests.size(); ++i)
        {
            for (std::size_t level = 0; level < chests[i].Levels.size(); ++level)
            {
                const std::string base = At(At("/_chestOpenAnimations", i) + "/Levels", level);
                Clip(base + "/OpenAnimation", chests[i].Levels[level].OpenAnimation, true);
                Clip(base + "/OpenedAnimation", chests[i].Levels[level].OpenedAnimation, true);
            }
        }
        Duplicates("/_chestOpenAnimations", chests);
        Clip("/_potAnimations/CookAnimation", _config._potAnimations.CookAnimation, true);
        // Played by the houses' figures, not the items'.
        const std::string& clear = _config._clearBuildingAnimations.ClearBuildingAnimations;
        // This clip may belong to any rig, so all of them are searched instead of the item rig
        // alone. The item rig must still have been found, otherwise the test is skipped like the
        // other lookups.
        const auto& rigs = _pack.Skeletons.Rigs;
        if (!clear.empty() && _rig != nullptr &&
            std::none_of(rigs.begin(), rigs.end(), [&](const auto& rig) { return rig.FindClip(clear) != nullptr; }))
        {
            Problem("/_clearBuildingAnimations/ClearBuildingAnimations", "clip \"" + clear + "\" is not defined in any rig");
        }
        const auto& locks = _config._cellLockAnimations;
        // The loop below would pass an empty list without a word, so the need for at least one
        // pair is tested separately.
        if (locks.empty())
        {
            Problem("/_cellLockAnimations", "the locked cell needs at least one pair of clips");
        }
        for (std::size_t i = 0; i < locks.size(); ++i)
        {
            Clip(At("/_cellLockAnimations", i) + "/Idle", locks[i].Idle, true);
            Clip(At("/_cellLockAnimations", i) + "/Destroy", locks[i].Destroy, true);
        }
    }

    // Goes from the game's kinds to the lists, the opposite direction to CheckClipNames. Workshops
    // and obstacles are collected first, because the last loop leaves them out and looks at the
    // remaining kinds.
    void CheckEntries()
    {
        const auto& game = _pack.Game;
        std::set<ItemId> workshopKinds;
        for (const auto& workshop : game.Workshops)
        {
            // Recorded even when the workshop has no animated view, so that the last loop never
            // asks a workshop for level clips.
            workshopKinds.insert(workshop.Id);
            if (HasAnimatedView(workshop.Id) && _config.WorkshopItemsAnimations().count(workshop.Id) == 0)
            {
                Problem("/_workshopItemsAnimations", "no workshop animations for " + ItemIdToName(workshop.Id));
            }
        }
        std::set<ItemId> obstacleKinds;
        for (const auto& obstacle : game._obstacles)
        {
            // Unlike workshops, obstacles are not filtered by HasAnimatedView: each one needs a
            // single animation.
            obstacleKinds.insert(obstacle.Id);
            if (_config.SingleItemAnimations().count(obstacle.Id) == 0)
            {
                Problem("/_singleItemAnimations", "no step animation for the obstacle " + ItemIdToName(obstacle.Id));
            }
        }
        for (const auto& chest : _pack.Chests._chests)
        {
            // A star is a chest drawn by the plain animated view: it has no opening.
            if (!ItemIdHelpers::IsChest(chest.Id) || chest.Id == ItemId::FlyingStar)
            {
                continue;
            }
            // Openings are matched to grades by count. Three grades with two openings is a
            // problem; more openings than grades is accepted.
            const auto found = _config.ChestOpenAnimations().find(chest.Id);
            if (found == _config.ChestOpenAnimations().end())
            {
                Problem("/_chestOpenAnimations", "no opening animations for the chest " + ItemIdToName(chest.Id));
            }
            else if (found->second->Levels.size() < chest.Grades.size())
            {
                Problem("/_chestOpenAnimations", "the chest " + ItemIdToName(chest.Id) + " has " +
                                                     std::to_string(chest.Grades.size()) + " grades but " +
                                                     std::to_string(found->second->Levels.size()) +
                                                     " opening animations");
            }
        }
        // Chests are not skipped here, so a chest kind with tile levels needs level animations in
        // addition to its openings.
        for (ItemId id : AllItemIds())
        {
            if (!HasAnimatedView(id) || id == ItemId::LockedCellMarker || workshopKinds.count(id) != 0 ||
                obstacleKinds.count(id) != 0)
            {
                continue;
            }
            // A result of 0 or less means that the kind has no levels, and the single animation is
            // considered instead. The cast to size_t below is reached only for positive values, so
            // a negative count cannot wrap to a huge one.
            const int32_t levels = ConfigLookups::GetTileLevels(game, _pack.Chests, id);
            if (levels > 0)
            {
                const auto found = _config.MergableItemsAnimations().find(id);
                if (found == _config.MergableItemsAnimations().end())
                {
                    Problem("/_mergableItemsAnimations", "no level animations for " + ItemIdToName(id));
                }
                else if (found->second->Levels.size() < static_cast<std::size_t>(levels))
                {
                    Problem("/_mergableItemsAnimations", ItemIdToName(id) + " has " + std::to_string(levels) +
                                                             " levels but " +
                                                             std::to_string(found->second->Levels.size()) +
                                                             " level animations");
                }
            }
            else if (ConfigLookups::FindCollectableResource(game, id) != nullptr || id == ItemId::Pot)
            {
                // Products and the pot carry no level: they play one clip.
                if (_config.SingleItemAnimations().count(id) == 0)
                {
                    // A kind that has no levels and is neither a collectable resource nor the pot
                    // gets here without any demand, and no problem is reported for it.
                    Problem("/_singleItemAnimations", "no animation for " + ItemIdToName(id));
                }
            }
        }
    }

    const ContentPack& _pack;
    const ItemsAnimationsConfig& _config;
    ContentProblems _problems;
    // Points into the pack's skeletons. Null until Run finds the rig, and left null when the
    // skeletons are unreadable or the name is unknown.
    const Platform::Animation::RigData* _rig = nullptr;
};

} // namespace

void AnimationsChecker::Check(const ContentPack& pack, std::vector<std::string>& lines)
{
    AnimationsCheck(pack, lines).Run();
}

} // namespace Hearthly::Merge::Config
