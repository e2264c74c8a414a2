/*
 * Takes a snapshot of the farm as JSON by pairing the state the services hold with what the scene
 * draws for it. The services decide which houses and characters are listed; the scene only adds to
 * their entries, looked up by house or character id. Whatever has no view, or is hidden, comes out
 * as null under its usual key, so a reader finds the same keys in each entry. Nothing is kept
 * between calls.
 */
#include "FarmDump.h"

#include "Buildings/BuildingConfig.h"
#include "Buildings/IBuildingsService.h"
#include "BuildingsView/BuildingsLayer.h"
#include "FeedingSystem/CharacterModel.h"
#include "FeedingSystem/IFeedingSystem.h"
#include "GameController/CharacterView.h"
#include "GameScene.h"

namespace Hearthly::Merge::App
{

namespace
{

nlohmann::ordered_json Point(Platform::Vector2 point)
{
    return nlohmann::ordered_json::array({point.x, point.y});
}

} // namespace

nlohmann::ordered_json FarmDump::Houses(const IBuildingsService& buildings, GameScene* scene)
{
    nlohmann::ordered_json houses = nlohmann::ordered_json::array();
    // The layer can be null even with a scene; the house entries then keep their null views.
    BuildingsLayer* layer = scene != nullptr ? scene->Buildings() : nullptr;
    for (const BuildingConfig* house : buildings.Houses())
    {
        nlohmann::ordered_json entry;
        entry["house"] = HouseIdToName(house->GetHouseId());
        entry["level"] = house->CurrentLevel();
        entry["grade"] = house->Grade();
        entry["stars"] = house->Subgrade();
        entry["upgrading"] = house->IsUpgradeInProgress();
        entry["remaining"] = house->RemainUpgradeTime();
        // A braced list of plain numbers becomes a JSON array, in basket order 1 to 3.
        entry["baskets"] = {house->GenerationProgress1(), house->GenerationProgress2(), house->GenerationProgress3()};
        entry["basketTime"] = house->TimeOfRespawnResource();
        // Null is written first and replaced below only when the layer finds the view, so both
        // keys exist either way and hold their place in the ordered output.
        entry["view"] = nullptr;
        entry["basket"] = nullptr;
        if (layer != nullptr)
        {
            if (const BuildingView* view = layer->FindHouse(house->GetHouseId()))
            {
                nlohmann::ordered_json v;
                v["figure"] = BuildingView::FigureName(view->ShownFigure());
                v["clip"] = BuildingView::ClipName(view->PlayingClip());
                // Both branches are wrapped because the conditional needs one common type; a
                // hidden timer gives null, not an empty text.
                v["timer"] = view->IsTimerShown() ? nlohmann::ordered_json(view->TimerText()) : nlohmann::ordered_json(nullptr);
                v["resident"] = view->IsResidentShown();
                // Goes through the camera, so the point holds only for the camera's state at the
                // time of the dump.
                v["screen"] = Point(scene->Camera().WorldToScreen(view->Position()));
                entry["view"] = std::move(v);
            }
            if (const ResourcesGenerationUi* basket = layer->FindBasket(house->GetHouseId()))
            {
                nlohmann::ordered_json b;
                b["shown"] = basket->IsShown();
                b["text"] = basket->Text();
                b["fills"] = {basket->Fill(0), basket->Fill(1), basket->Fill(2)};
                b["crossed"] = {basket->IsCrossed(0), basket->IsCrossed(1), basket->IsCrossed(2)};
                b["screen"] = Point(scene->Camera().WorldToScreen(basket->Position()));
                entry["basket"] = std::move(b);
            }
        }
        houses.push_back(std::move(entry));
    }
    return houses;
}

nlohmann::ordered_json FarmDump::Characters(const IFeedingSystem& feeding, GameScene* scene)
{
    nlohmann::ordered_json characters = nlohmann::ordered_json::array();
    for (const CharacterModel* model : feeding.Characters())
    {
        nlohmann::ordered_json entry;
        entry["character"] = ItemIdToName(model->CharacterId());
        entry["hungry"] = model->IsHungry();
        entry["dish"] = model->CurrentDish().has_value() ? nlohmann::ordered_json(ItemIdToName(model->CurrentDish()->ItemId))
                                                          : nlohmann::ordered_json(nullptr);
        entry["timeToStarve"] = model->CurrentTimeToStarve();
        entry["rewardsTaken"] = model->IsRewardsTaken();
        // Without a scene the character is still listed, with the model's hunger state.
        const CharacterView* view = scene != nullptr ? scene->FindCharacter(model->CharacterId()) : nullptr;
        // Null covers three cases: no scene, no view for this character, or a bubble that is not
        // visible.
        entry["bubble"] = view != nullptr && view->IsBubbleVisible() ? nlohmann::ordered_json(view->FoodIcon())
                                                                     : nlohmann::ordered_json(nullptr);
        characters.push_back(std::move(entry));
    }
    return characters;
}

} // namespace Hearthly::Merge::App
