#pragma once

#include <nlohmann/json.hpp>

namespace Hearthly::Merge::App
{

class GameScene;

// The dump's "camera": the zoom (the camera's orthographic size), the board cells wholly on screen
// and those also clear of the HUD and the task strip, and the board's open extent, each as
// {"minColumn", "maxColumn", "minRow", "maxRow"} (null when there is none).
class CameraDump
{
  public:
    CameraDump() = delete;

    // Null without a game scene.
    static nlohmann::ordered_json Describe(GameScene* scene);
};

} // namespace Hearthly::Merge::App
