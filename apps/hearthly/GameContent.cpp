#include "GameContent.h"

#include "Config/ContentChecker.h"
#include "Config/ContentProblems.h"
#include "Config/TiledMapReader.h"

namespace Hearthly::Merge::App
{

std::unique_ptr<GameContent> GameContent::Load(const std::filesystem::path& contentDir,
                                               const std::optional<std::filesystem::path>& level,
                                               std::vector<std::string>& problems)
{
    auto content = std::make_unique<GameContent>();
    content->_pack = Config::ContentPack::Load(contentDir, problems);
    auto& scenes = content->_pack->Levels.Scenes;
    Config::SceneConfig* scene = nullptr;
    for (auto& candidate : scenes)
    {
        if (candidate.SceneIndex == Config::LevelsConfig::FirstGameSceneIndex)
        {
            scene = &candidate;
            break;
        }
    }
    if (level)
    {
        // The map is read from its own folder, tilesets beside it; it keeps the scene's cloud tiles.
        if (scene == nullptr)
        {
            scenes.push_back(Config::SceneConfig{});
            scene = &scenes.back();
            scene->SceneIndex = Config::LevelsConfig::FirstGameSceneIndex;
        }
        // The content's own map keeps the content's camera (the farm without its story).
        std::error_code same;
        const bool ownMap = !scene->Map.empty() &&
                            std::filesystem::equivalent(*level, contentDir / Config::ContentPack::LevelsFolder / scene->Map, same);
        const std::string fileName = level->filename().string();
        Config::ContentProblems levelProblems(problems);
        const auto folder = level->has_parent_path() ? level->parent_path() : std::filesystem::path(".");
        Config::TiledMapReader::Read(folder, fileName, scene->LevelMap, levelProblems);
        scene->Map = fileName;
        scene->LevelMap.File = level->string();
        if (scene->Name.empty())
        {
            scene->Name = level->stem().string();
        }
        content->_customLevel = !ownMap;
        content->_ownSaveSlot = true;
        // A level of one's own plays without the scene's story, which was written for the
        // content's map (and is proved playable on it).
        auto& graphs = content->_pack->TaskGraphs;
        std::erase_if(graphs, [&](const Config::TaskGraphConfig& graph) { return graph.Scene == scene->Name; });
    }
    const auto checked = Config::ContentChecker::Check(*content->_pack);
    problems.insert(problems.end(), checked.begin(), checked.end());
    content->_scene = scene;
    if (scene == nullptr && problems.empty())
    {
        problems.push_back(std::string(Config::ContentPack::LevelsFile) + ": /Scenes: no first game scene to play");
    }
    return content;
}

} // namespace Hearthly::Merge::App
