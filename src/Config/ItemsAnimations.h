#pragma once

#include "Core/ItemId.h"

#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

// Which clips of the item rig belong to which item kind. Every field naming an animation holds a
// clip name of the rig; an empty name is "no animation".

// A workshop's clips for each of its states: the start plays once, the idle loops after it.
struct WorkshopItemAnimations
{
    Merge::ItemId ItemId = Merge::ItemId::Log;
    std::string ProducingStart;
    std::string ProducingIdle;
    std::string ReadyStart;
    std::string ReadyIdle;
    std::string BrokenStart;
    std::string BrokenIdle;
};

// One clip per level of a mergable kind.
struct MergableItemAnimations
{
    Merge::ItemId ItemId = Merge::ItemId::Log;
    std::vector<std::string> Levels;
};

struct SingleItemAnimation
{
    Merge::ItemId ItemId = Merge::ItemId::Log;
    std::string Animation;
};

struct ChestAnimations
{
    std::string OpenAnimation;
    std::string OpenedAnimation;
};

// The opening of each chest level (grade).
struct ChestsOpenedAnimations
{
    Merge::ItemId ItemId = Merge::ItemId::Log;
    std::vector<ChestAnimations> Levels;
};

struct PotAnimations
{
    std::string CookAnimation;
};

struct BuildingAnimations
{
    std::string ClearBuildingAnimations;
};

// A locked cell's resting and removal clips; the lock view picks one pair at random.
struct CellLockAnimations
{
    std::string Idle;
    std::string Destroy;
};

} // namespace Hearthly::Merge::Config
