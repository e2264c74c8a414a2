#pragma once

#include "Config/ContentPack.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Hearthly::Merge::App
{

// The content the game starts with: the pack, checked, and the game scene to play. A level given
// on the command line takes the place of the first game scene's map and is checked like it.
class GameContent
{
public:
    // Every load and check problem goes to problems ("<file>: <place>: <what>"); the game may start
    // only when there is none.
    static std::unique_ptr<GameContent> Load(const std::filesystem::path& contentDir,
                                             const std::optional<std::filesystem::path>& level,
                                             std::vector<std::string>& problems);

    const Config::ContentPack& Pack() const { return *_pack; }
    // The scene played: nullptr only when problems were reported.
    const Config::SceneConfig* Scene() const { return _scene; }
    // A level given on the command line other than the content's own map (it gets a camera that
    // fits its board). Any level given on the command line plays without the story.
    bool IsCustomLevel() const { return _customLevel; }
    // A level given on the command line, the content's own map too: its game, without the story,
    // is not the player's and is saved in a slot of its own.
    bool HasOwnSaveSlot() const { return _ownSaveSlot; }

private:
    std::unique_ptr<Config::ContentPack> _pack;
    const Config::SceneConfig* _scene = nullptr;
    bool _customLevel = false;
    bool _ownSaveSlot = false;
};

} // namespace Hearthly::Merge::App
