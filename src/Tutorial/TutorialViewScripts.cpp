// The two steps the tutorial view scripts completely: the storage and the cooking tutorials.
#include "Config/Recipe.h"
#include "Config/IRecipesConfig.h"
#include "Config/RequiredResourcesTaskConfig.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "Platform/IKeyValueStore.h"
#include "Platform/ILog.h"
#include "Platform/Scheduler.h"
#include "Storehouse/IStorehouse.h"
#include "TaskModel/BaseTaskModel.h"
#include "TaskModel/StorageTutorialTaskModel.h"
#include "Tutorial/ITutorialInterface.h"
#include "Tutorial/Tutorial.h"
#include "Tutorial/TutorialView.h"

#include <algorithm>

namespace Hearthly::Merge
{

// Both scripts end here once the player has done what they wait for. A failed wait returns before
// reaching this call, so the key stays unwritten. The key is set and flushed before SetDone, so
// code that reacts to the finished task already finds it in the store.
void TutorialView::FinishScript(BaseTaskModel* model, std::string_view key)
{
    // The key is written only now: a game quit in the middle plays the script again.
    _s.Store.SetInt(key, 1);
    _s.Store.Flush();
    // The model may be null or already done, for example when the task was closed elsewhere during
    // the last wait. SetDone is then skipped, but the key has still been written.
    if (model != nullptr && !model->IsDone())
    {
        model->SetDone(0);
    }
}

// Runs in two halves: the player first puts the required item into storage, then takes it out
// again. Each half sets up the hand or an arrow, then suspends in WaitUntil until the storehouse,
// the board or a window shows that the player acted. A false result means the view or step is
// gone, so the coroutine returns without touching either again.
Platform::Task<void> TutorialView::StorageScript(BaseTaskModel* model)
{
    // Predicates are built outside the co_await expressions: g++ 12 destroys such temporaries twice.
    std::function<bool()> until;
    // This check must stay ahead of the inProgress guard below. If a second call built the guard
    // and then returned, its destructor would clear the flag and arrow of the run still waiting.
    if (_isStorageTutorialInProgress)
    {
        co_return;
    }
    auto* storageModel = dynamic_cast<StorageTutorialTaskModel*>(model);
    if (_s.Store.HasKey(StorageTutorialCompletedKey))
    {
        // Played once already: the step is not shown again, and its task must not stay open.
        if (_s.Interface != nullptr)
        {
            _s.Interface->RevealStorageButton();
        }
        if (model != nullptr && !model->IsDone())
        {
            model->SetDone(0);
        }
        co_return;
    }
    _isStorageTutorialInProgress = true;
    // The destructor runs on every co_return below and also when the suspended coroutine is
    // destroyed, so a cancelled run leaves neither the flag set nor an arrow on screen. It holds
    // references, so the view's own members are reset.
    struct InProgress
    {
        bool& Flag;
        std::string& Arrow;
        ~InProgress()
        {
            Flag = false;
            Arrow.clear();
        }
    } inProgress{_isStorageTutorialInProgress, _interfaceArrow};
    if (_s.Interface != nullptr)
    {
        _s.Interface->RevealStorageButton();
    }
    _hand.Hide();
    // HasConfig is asked before TaskConfig is read, and the pointer form of dynamic_cast gives
    // null for a config of another type, which the next check catches.
    const auto* record = model != nullptr && model->HasConfig()
                             ? dynamic_cast<const Config::RequiredResourcesTaskConfig*>(&model->TaskConfig())
                             : nullptr;
    // A null model is covered here too, because the cast to storageModel then gave null. Leaving
    // here writes no key and does not finish the task.
    if (storageModel == nullptr || record == nullptr || record->RequiredResources.empty() ||
        _s.TutorialState.CurrentTutorialTaskModel() != model)
    {
        _s.Log.Info("There is no active Storage tutorial task when processing storage tutorial");
        co_return;
    }
    const Config::TaskResource required = record->RequiredResources.front();
    // At least 1, because the take-out wait needs stored() to drop below min(before, count). With
    // a count of 0 it would wait for a stock below zero.
    const int32_t count = std::max<int32_t>(1, required.Count);
    const ItemId character = record->CharacterId;
    // Asks the storehouse anew on each call, so the predicates see the present stock. They capture
    // this lambda by reference, which holds because it lives in the same coroutine frame that
    // awaits them.
    const auto stored = [this, required] { return _s.Storehouse.GetResourcesCnt(required.ItemId, required.Level); };

    // Skipped when the task is past the placing stage or the item is already stored; the script
    // then goes straight to taking it out.
    if (storageModel->IsWaitingForPlaceToStorage() && stored() == 0)
    {
        if (_s.Interface != nullptr)
        {
            _s.Interface->ShowMoveToStorage(character, required.ItemId);
        }
        // Goes round again whenever the item pointed at leaves the board without reaching storage,
        // for instance by being merged. The next pass looks for another one and moves the hand and
        // marker to it.
        while (stored() == 0)
        {
            auto item = _s.Board.GetFirstCellItem(required.ItemId, required.Level);
            if (item == nullptr)
            {
                // Nothing to store yet: wait for one to come onto the board (a timer, not a spin).
                _hand.Hide();
                until = [this, required, &stored] {
                        return stored() > 0 || _s.Board.GetFirstCellItem(required.ItemId, required.Level) != nullptr;
                    };
                // A wait of its own, not inside the condition: destroying a coroutine paused in an
                // if-condition's co_await crashes with this compiler.
                const bool waited = co_await WaitUntil(model, until);
                if (!waited)
                {
                    co_return;
                }
                continue;
            }
            RemoveMarkers();
            MarkItem(item);
            ShowHandOnItem(item, TutorialHand::Gesture::ToStorage);
            MoveCameraToHand();
            // Holds the item itself rather than its cell, so dragging it to another cell does not
            // end the wait.
            until = [this, item, &stored] { return stored() > 0 || _s.Board.GetCell(*item) == nullptr; };
            const bool waited = co_await WaitUntil(model, until);
            if (!waited)
            {
                co_return;
            }
            RemoveMarkers();
        }
        _hand.Hide();
        RemoveMarkers();
    }

    // Taking it out again.
    auto inStorage = _s.Storehouse.GetResources(required.ItemId, required.Level);
    if (inStorage.empty())
    {
        _s.Log.Error("StorageTutorial: There is no items with id " + ItemIdToName(required.ItemId) + " and level " +
                     std::to_string(required.Level) + " in storage");
        co_return;
    }
    // Picked before the waits, because the storage may no longer hold it by the time the cell
    // check near the end needs it.
    const auto item = inStorage.front();
    const int32_t before = stored();
    if (_s.Interface != nullptr)
    {
        ITutorialInterface& ui = *_s.Interface;
        ui.HideStoragePanel();
        _interfaceArrow = ui.StorageButtonName();
        // Unless the storehouse reports IsSkipped, the arrow goes as soon as the intro or the
        // window opens, and the next wait covers the intro. Otherwise the arrow stays on the
        // button until the window itself is open.
        if (!_s.Storehouse.IsSkipped())
        {
            until = [&ui] { return ui.IsStorageIntroOpen() || ui.IsStorageWindowOpen(); };
            const bool waited = co_await WaitUntil(model, until);
            if (!waited)
            {
                co_return;
            }
            _interfaceArrow.clear();
        }
        until = [&ui] { return ui.IsStorageWindowOpen(); };
        bool waited = co_await WaitUntil(model, until);
        if (!waited)
        {
            co_return;
        }
        ui.KeepStorageWindowOpen(true);
        ui.ShowMoveFromStorage(character, required.ItemId);
        _interfaceArrow = ui.StorageSlotName(required.ItemId, required.Level);
        // With 3 stored and a count of 2 the limit is 2, so the wait ends when 1 is left. With 1
        // stored and a count of 2 the limit is 1, so it ends at 0.
        until = [&stored, before, count] { return stored() < std::min(before, count); };
        const bool taken = co_await WaitUntil(model, until);
        // Released before the result is looked at, so a failed wait does not leave the window held
        // open.
        ui.KeepStorageWindowOpen(false);
        if (!taken)
        {
            co_return;
        }
        ui.HideStoragePanel();
        _interfaceArrow = ui.StorageCloseName();
        until = [&ui] { return !ui.IsStorageWindowOpen(); };
        waited = co_await WaitUntil(model, until);
        if (!waited)
        {
            co_return;
        }
        _interfaceArrow.clear();
    }
    else
    {
        until = [&stored, before, count] { return stored() < std::min(before, count); };
        const bool waited = co_await WaitUntil(model, until);
        if (!waited)
        {
            co_return;
        }
    }
    if (const auto* cell = _s.Board.GetCell(*item); cell != nullptr)
    {
        ShowHandOnItem(item, TutorialHand::Gesture::SingleTap);
        MoveCameraToHand();
        _hand.Hide();
    }
    FinishScript(model, StorageTutorialCompletedKey);
}

// Leads the player from the pot button to a recipe's cook button, with one arrow at a time, and
// finishes when the recipes window closes again. It uses the same entry check, guard and WaitUntil
// pattern as StorageScript.
Platform::Task<void> TutorialView::CookingScript(BaseTaskModel* model)
{
    // Predicates are built outside the co_await expressions: g++ 12 destroys such temporaries twice.
    std::function<bool()> until;
    if (_isCookTutorialInProgress)
    {
        co_return;
    }
    if (_s.Store.HasKey(CookTutorialCompletedKey))
    {
        if (_s.Interface != nullptr)
        {
            _s.Interface->RevealPotButton();
        }
        if (model != nullptr && !model->IsDone())
        {
            model->SetDone(0);
        }
        co_return;
    }
    _isCookTutorialInProgress = true;
    struct InProgress
    {
        bool& Flag;
        std::string& Arrow;
        ~InProgress()
        {
            Flag = false;
            Arrow.clear();
        }
    } inProgress{_isCookTutorialInProgress, _interfaceArrow};
    _hand.Hide();
    // With no interface there is no window to wait for, so the step is finished at once.
    // StorageScript differs here: it can still follow the board and the storehouse.
    if (_s.Interface == nullptr)
    {
        FinishScript(model, CookTutorialCompletedKey);
        co_return;
    }
    ITutorialInterface& ui = *_s.Interface;
    ui.RevealPotButton();
    _interfaceArrow = ui.PotButtonName();
    until = [&ui] { return ui.IsRecipesWindowOpen(); };
    bool waited = co_await WaitUntil(model, until);
    if (!waited)
    {
        co_return;
    }
    _interfaceArrow.clear();
    const auto* record = model->HasConfig() ? dynamic_cast<const Config::RequiredResourcesTaskConfig*>(&model->TaskConfig()) : nullptr;
    if (record != nullptr && _s.Recipes != nullptr)
    {
        const auto& recipes = _s.Recipes->Recipes();
        // Takes the first recipe, in config order, with at least one component among the task's
        // required items. Only item ids are compared, not levels. If none matches, the arrow stays
        // empty and the script still waits for the window to close.
        const auto found = std::find_if(recipes.begin(), recipes.end(), [record](const Config::Recipe& recipe) {
            return std::any_of(recipe.Components.begin(), recipe.Components.end(), [record](const auto& component) {
                return std::any_of(record->RequiredResources.begin(), record->RequiredResources.end(),
                                   [&component](const Config::TaskResource& r) { return r.ItemId == component.ItemId; });
            });
        });
        if (found != recipes.end())
        {
            _interfaceArrow = ui.RecipeCookName(found->Result);
        }
    }
    until = [&ui] { return !ui.IsRecipesWindowOpen(); };
    waited = co_await WaitUntil(model, until);
    if (!waited)
    {
        co_return;
    }
    _interfaceArrow.clear();
    FinishScript(model, CookTutorialCompletedKey);
}

} // namespace Hearthly::Merge
