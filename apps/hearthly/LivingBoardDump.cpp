/*
 * Describes the moving parts of the board as JSON: the item views' clips, the seeds and the stars.
 * The three lists are gathered first and moved into the dump at the end, so the same four keys are
 * written with or without a scene.
 */
#include "LivingBoardDump.h"

#include "GameController/AbstractItemView.h"
#include "GameModel/Cell.h"
#include "GameModel/Grid.h"
#include "GameScene.h"

namespace Hearthly::Merge::App
{

void LivingBoardDump::Add(GameScene* scene, nlohmann::ordered_json& dump)
{
    auto views = nlohmann::ordered_json::array();
    auto seeds = nlohmann::ordered_json::array();
    auto stars = nlohmann::ordered_json::array();
    bool seedsStarted = false;
    if (scene != nullptr)
    {
        const auto& camera = scene->Camera();
        const auto& tiles = scene->Tiles();
        for (const auto& cell : scene->Board().Cells())
        {
            // The cast gives null both for a cell without a view and for a view of another type;
            // either way the cell gets no entry.
            const auto* view = dynamic_cast<const AbstractItemView*>(scene->Controller().GetView(*cell));
            if (view == nullptr)
            {
                continue;
            }
            const std::string_view clip = view->CurrentClip();
            // An empty clip name is written as JSON null, so a reader can tell "no clip" from a
            // name.
            views.push_back({{"Column", cell->Column()},
                             {"Row", cell->Row()},
                             {"Kind", std::string(ViewKindName(view->Kind()))},
                             {"Clip", clip.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(std::string(clip))},
                             {"Loop", view->IsClipLooping()},
                             {"Playing", view->IsClipPlaying()}});
        }
        if (const auto* spawner = scene->Seeds())
        {
            // Kept apart from the list because a started spawner may have no seed in the air: that
            // gives true with an empty "seeds".
            seedsStarted = spawner->IsStarted();
            for (const auto* seed : spawner->ActiveSeeds())
            {
                // One world position is reported twice: as a screen point through the camera and
                // as the cell under it through the tiles.
                const auto screen = camera.WorldToScreen(seed->Position());
                const auto under = tiles.WorldToCell(seed->Position());
                seeds.push_back({{"X", screen.x},
                                 {"Y", screen.y},
                                 {"Column", under.x},
                                 {"Row", under.y},
                                 {"Caught", seed->IsCaught()}});
            }
        }
        if (const auto* spawner = scene->Stars())
        {
            for (const auto& flight : spawner->Flights())
            {
                const auto screen = camera.WorldToScreen(flight.Sprite->Position);
                // Unlike a seed's, a star's cell comes from the flight itself and is not worked
                // out from where the picture is now.
                stars.push_back({{"X", screen.x}, {"Y", screen.y}, {"Column", flight.Cell.x}, {"Row", flight.Cell.y}});
            }
        }
    }
    dump["views"] = std::move(views);
    dump["seeds"] = std::move(seeds);
    dump["seedsStarted"] = seedsStarted;
    dump["stars"] = std::move(stars);
}

} // namespace Hearthly::Merge::App
