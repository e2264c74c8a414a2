/*
 * Writes the state of four story windows into one ordered JSON object, under the keys rewards,
 * taskready, taskswindow and mergechain. An open window becomes an object filled from its own
 * accessors at the moment of the call, a closed one becomes null. A full run therefore leaves the
 * four keys in place, and a reader can tell a closed window from a dump that was not taken.
 */
#include "StoryInterface.h"

#include "Core/ItemId.h"
#include "UI/MergeChainWindow.h"
#include "TaskModel/BaseTaskModel.h"
#include "UI/RewardsPanel.h"
#include "UI/TaskReadyPanel.h"
#include "UI/TasksWindow.h"
#include "UI/TasksWindowUpgrade.h"

namespace Hearthly::Merge::App
{

void StoryInterface::AddWindowsToDump(nlohmann::ordered_json& ui) const
{
    // A JSON array, string or number throws on a string key. A null value is turned away too, so
    // the caller has to pass a real object, even if empty.
    if (!ui.is_object())
    {
        return;
    }
    if (_rewards->IsOpen())
    {
        nlohmann::ordered_json rewards;
        rewards["feeding"] = _rewards->IsForFeeding();
        rewards["caption"] = _rewards->CaptionText();
        rewards["pictures"] = _rewards->RewardSprites();
        ui["rewards"] = std::move(rewards);
    }
    else
    {
        ui["rewards"] = nullptr;
    }
    if (_ready->IsOpen())
    {
        nlohmann::ordered_json ready;
        ready["task"] = _ready->Task() != nullptr ? nlohmann::ordered_json(_ready->Task()->Name()) : nlohmann::ordered_json(nullptr);
        ready["level"] = _ready->RequiredLevelText();
        ready["arrow"] = _ready->IsArrowShown();
        ui["taskready"] = std::move(ready);
    }
    else
    {
        ui["taskready"] = nullptr;
    }
    if (_window->IsOpen())
    {
        nlohmann::ordered_json window;
        const Ui::TasksWindowUpgrade& upgrade = _window->Upgrade();
        window["upgrade"] = upgrade.Visible ? nlohmann::ordered_json({{"caption", upgrade.CaptionText()},
                                                                      {"time", upgrade.TimeText()}})
                                            : nlohmann::ordered_json(nullptr);
        window["empty"] = _window->IsEmptyTextShown();
        window["cards"] = _window->Elements().size();
        ui["taskswindow"] = std::move(window);
    }
    else
    {
        ui["taskswindow"] = nullptr;
    }
    // The chain window may be absent; that dumps as null, the same as closed.
    if (_mergeChain != nullptr && _mergeChain->IsOpen())
    {
        nlohmann::ordered_json chain;
        chain["item"] = ItemIdToName(_mergeChain->ShownItem());
        chain["level"] = _mergeChain->ShownLevel();
        chain["name"] = _mergeChain->NameText();
        auto steps = nlohmann::ordered_json::array();
        for (size_t i = 0; i < Ui::MergeChainWindow::SlotsCount; ++i)
        {
            const auto slot = _mergeChain->Slot(i);
            // Hidden slots leave no gap: with slots 0 and 2 visible and 1 hidden, steps has two
            // entries and the second comes from slot 2.
            if (!slot.Visible)
            {
                continue;
            }
            nlohmann::ordered_json step;
            step["sprite"] = slot.Sprite;
            step["level"] = slot.LevelText;
            step["asked"] = slot.Asked;
            steps.push_back(std::move(step));
        }
        chain["steps"] = std::move(steps);
        ui["mergechain"] = std::move(chain);
    }
    else
    {
        ui["mergechain"] = nullptr;
    }
}

} // namespace Hearthly::Merge::App
