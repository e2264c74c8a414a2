#pragma once

#include <nlohmann/json.hpp>

namespace Hearthly::Merge
{
class IFeedingSystem;
class IBuildingsService;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::App
{

class GameScene;

// What the farm shows, for the harness's dump: each house with its state, picture, countdown and
// basket display (with the screen points where a tap reaches them), and each character's hunger.
class FarmDump
{
public:
    FarmDump() = delete;

    // scene may be null (no game scene): houses are then listed without their views.
    static nlohmann::ordered_json Houses(const IBuildingsService& buildings, GameScene* scene);
    static nlohmann::ordered_json Characters(const IFeedingSystem& feeding, GameScene* scene);
};

} // namespace Hearthly::Merge::App
