#pragma once

#include <nlohmann/json.hpp>

namespace Hearthly::Merge::App
{

class GameScene;

// What the harness's dump tells of the living board: each item view's clip and loop flag
// ("views", by cell), and the seeds and stars in the air with their screen positions.
class LivingBoardDump
{
public:
    LivingBoardDump() = delete;

    // Adds "views", "seeds" and "stars" to the dump; empty lists without a game scene.
    static void Add(GameScene* scene, nlohmann::ordered_json& dump);
};

} // namespace Hearthly::Merge::App
