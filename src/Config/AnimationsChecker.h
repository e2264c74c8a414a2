#pragma once

#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

class ContentPack;

// Checks the figures against the rest of the pack: every clip an item kind names exists in the item
// rig, and every kind drawn by an animated view has the entry its view plays (a level clip for each
// level, a workshop's state clips, an obstacle's step clip, a chest's opening for each grade, the
// pot's cooking loop, the lock's clips). Appends "<file>: <place>: <what>" lines.
class AnimationsChecker
{
public:
    AnimationsChecker() = delete;

    static void Check(const ContentPack& pack, std::vector<std::string>& lines);
};

} // namespace Hearthly::Merge::Config
