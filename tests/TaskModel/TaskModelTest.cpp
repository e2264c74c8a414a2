/*
 * Drives task models through opening, collecting, finishing and reloading, and checks what reaches
 * the key-value store, the log, the analytics and the listeners. A model is built over the
 * fixture's shared store and initialised from its config, which is when it reads any state kept
 * under its name plus "_1.07". Building a second model with the same name therefore plays the part
 * of a restart, and a test that wants particular stored text must write it before that step.
 * Delays exist only on the manual clock, so nothing timed happens until a test advances the loop.
 */
#include "Config/AvailableTaskConfig.h"
#include "Config/DialogConfig.h"
#include "Config/DoItTaskConfig.h"
#include "Config/DoItWithTaskConfig.h"
#include "Analytics/IAnalytics.h"
#include "Config/RemoveTaskConfig.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/Scheduler.h"
#include "TaskModel/DialogModel.h"
#include "TaskModel/DoItTaskModel.h"
#include "TaskModel/DoItWithTaskModel.h"
#include "TaskModel/RemoveTaskModel.h"
#include "TaskModel/StorageTutorialTaskModel.h"
#include "TaskModel/TaskModel.h"
#include "TaskModel/TaskModelFactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Hearthly::Merge;
using namespace Hearthly::Platform;

namespace
{

// Joins the three parts of a call into one string, such as "SceneGraph/Open/First_open", so that
// one list comparison checks content, number and order of the events together.
class RecordingAnalytics final : public IAnalytics
{
public:
    void Send(const std::string& section, const std::string& type, const std::string& text) override
    {
        Events.push_back(section + "/" + type + "/" + text);
    }
    std::vector<std::string> Events;
};

class TaskModelTest : public ::testing::Test
{
protected:
    // Hands out plain pointers to the fixture's members, so the models of one test share one store
    // and one loop. Models are locals of the test body and are gone before the fixture is.
    TaskModelServices Services()
    {
        TaskModelServices services;
        services.Store = &Store;
        services.Scheduler = &Loop;
        services.Log = &Log;
        services.Analytics = &Analytics;
        return services;
    }

    // Init is a separate step after construction and is the one that loads the stored state. The
    // config must stay alive as long as the model: a dialog, for example, hands out pointers into
    // the config's phrases.
    template <typename Model>
    std::unique_ptr<Model> Make(const Config::TaskConfig& config)
    {
        auto model = std::make_unique<Model>(Services());
        model->Init(config);
        return model;
    }

    ManualClock Clock;
    // Must stay below Clock: members are initialised in the order they are declared, and the loop
    // takes the clock in its constructor.
    Scheduler Loop{Clock};
    CapturingLog Log;
    MemoryKeyValueStore Store;
    RecordingAnalytics Analytics;
};

// Pins the exact text, member order included, because saved games hold it: a renamed or moved
// member shows up here first.
TEST_F(TaskModelTest, DoItStateIsWrittenAsTheFixedCompactJson)
{
    Config::DoItTaskConfig config;
    config.Name = "Collect";
    config.RequiredResources = {{ItemId::Apple, 2, 3}};
    auto model = Make<DoItTaskModel>(config);
    model->SetIsOpen(true);
    // Two calls with the same item and level end in one entry whose Count is 2, not in two
    // entries. The item is written as its number, which is why the test uses the raw 12.
    model->IncreaseCollectedResource(static_cast<ItemId>(12), 3);
    model->IncreaseCollectedResource(static_cast<ItemId>(12), 3);
    EXPECT_EQ(Store.GetString("Collect_1.07"),
              R"({"_isOpen":true,"IsDone":false,"IsExecuted":false,"IsExecuting":false,"IsRewardsTaken":false,)"
              R"("CollectedResources":[{"ItemId":12,"Count":2,"Level":3}]})");
}

// All four tasks are marked as first, yet only the plain task and the dialog open by themselves.
// Opening in Init is not saved: the keys stay absent until something really changes the state.
TEST_F(TaskModelTest, FreshGameOpensFirstTasksExceptCollectAndProduceAndWritesNothing)
{
    Config::AvailableTaskConfig available;
    available.Name = "A";
    available.IsFirstTask = true;
    Config::DoItTaskConfig doIt;
    doIt.Name = "B";
    doIt.IsFirstTask = true;
    Config::DoItWithTaskConfig doItWith;
    doItWith.Name = "C";
    doItWith.IsFirstTask = true;
    Config::DialogConfig dialog;
    dialog.Name = "D";
    dialog.IsFirstTask = true;
    dialog.Phrases.resize(2);
    TaskModelFactory factory(Services());
    std::vector<std::unique_ptr<BaseTaskModel>> models;
    // The list type is spelled out because the addresses have four different pointer types, from
    // which the loop could not deduce a common one.
    for (const Config::TaskConfig* config : std::initializer_list<const Config::TaskConfig*>{&available, &doIt, &doItWith, &dialog})
    {
        models.push_back(factory.Create(*config));
        models.back()->Init(*config);
    }
    EXPECT_TRUE(models[0]->IsOpen());
    EXPECT_FALSE(models[1]->IsOpen());
    EXPECT_FALSE(models[2]->IsOpen());
    EXPECT_TRUE(models[3]->IsOpen());
    // Init sizes the list of completed phrases to the config, so two phrases give two entries
    // before any has been shown. The cast relies on the factory choosing the model's class by the
    // kind of config.
    EXPECT_EQ(static_cast<DialogModel&>(*models[3]).CompletedPhrases().size(), 2u);
    EXPECT_FALSE(Store.HasKey("A_1.07"));
    EXPECT_FALSE(Store.HasKey("D_1.07"));
}

// No Save is called here, so the second models can match the first only if each change writes the
// state by itself.
TEST_F(TaskModelTest, EveryKindRoundTripsItsState)
{
    Config::RemoveTaskConfig remove;
    remove.Name = "R";
    auto removeModel = Make<RemoveTaskModel>(remove);
    removeModel->SetIsOpen(true);
    // The level is kept as given, 0 included, and the count starts at 1: the entries read back
    // below are Coin, count 1, level 0 and Log, count 1, level 2.
    removeModel->AddRemovedResource(ItemId::Coin, 0);
    removeModel->AddRemovedResource(ItemId::Log, 2);
    removeModel->SetExecuted();
    Config::DoItWithTaskConfig with;
    with.Name = "W";
    auto withModel = Make<DoItWithTaskModel>(with);
    withModel->SetIsOpen(true);
    withModel->IncreaseProducedItemsCounter();
    withModel->IncreaseProducedItemsCounter();

    auto removeAgain = Make<RemoveTaskModel>(remove);
    auto withAgain = Make<DoItWithTaskModel>(with);
    EXPECT_EQ(removeAgain->StateJson(), removeModel->StateJson());
    EXPECT_TRUE(removeAgain->IsExecuted());
    EXPECT_THAT(removeAgain->RemovedResources(),
                ::testing::ElementsAre(Config::TaskResource{ItemId::Coin, 1, 0}, Config::TaskResource{ItemId::Log, 1, 2}));
    EXPECT_EQ(withAgain->ProducedItemsCounter(), 2);
    EXPECT_EQ(withAgain->StateJson(), withModel->StateJson());
}

TEST_F(TaskModelTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored)
{
    // ProducedItemsCounter holds a string here, but a plain TaskModel has no such member, so it is
    // skipped like "Future" and its type does not matter. The absent _isOpen stays false.
    Store.SetString("T_1.07", R"({"IsExecuted":true,"Future":[1,2],"ProducedItemsCounter":"x"})");
    Config::AvailableTaskConfig config;
    config.Name = "T";
    auto model = Make<TaskModel>(config);
    EXPECT_TRUE(model->IsExecuted());
    EXPECT_FALSE(model->IsOpen());
    EXPECT_TRUE(Log.Errors().empty());
}

// One bad value rejects the whole text. The fourth sample has a valid "_isOpen":true before its
// broken list, and the model must still come up closed, with nothing half loaded.
TEST_F(TaskModelTest, MalformedStateIsLoggedAndTheTaskStartsFresh)
{
    // In turn: no JSON at all, a root that is not an object, a string for a flag, a string for an
    // item number, a count above the 32-bit limit of 2147483647, and an object where a list
    // belongs.
    const std::vector<std::string> texts = {
        "not json", "[1,2]", R"({"_isOpen":"yes"})", R"({"_isOpen":true,"CollectedResources":[{"ItemId":"Log"}]})",
        R"({"CollectedResources":[{"ItemId":1,"Count":99999999999}]})", R"({"CollectedResources":{}})",
    };
    for (const auto& text : texts)
    {
        // Clearing on each pass lets the size check below mean exactly one error for this text.
        Log.Clear();
        Store.SetString("C_1.07", text);
        Config::DoItTaskConfig config;
        config.Name = "C";
        // Being a first task does not open it, since collect tasks are left closed on a fresh
        // start; IsOpen is therefore false here too.
        config.IsFirstTask = true;
        auto model = Make<DoItTaskModel>(config);
        EXPECT_FALSE(model->IsOpen()) << text;
        EXPECT_TRUE(model->CollectedResources().empty()) << text;
        EXPECT_TRUE(model->IsFreshState()) << text;
        ASSERT_EQ(Log.Errors().size(), 1u) << text;
        EXPECT_THAT(Log.Errors()[0], ::testing::StartsWith("Task state C_1.07 is malformed"));
        // The rejected text is copied to a second key, so a later save under the normal key cannot
        // destroy it.
        EXPECT_EQ(Store.GetString("C_1.07.unreadable"), text) << "kept aside, not lost";
    }
}

TEST_F(TaskModelTest, OpeningTwiceRaisesOnceAndSaves)
{
    Config::AvailableTaskConfig config;
    config.Name = "T";
    auto model = Make<TaskModel>(config);
    int opened = 0;
    auto c = model->Opened.Subscribe([&](BaseTaskModel*) { ++opened; });
    // The first call changes the state, raises Opened, stamps OpenTime and saves; the second finds
    // the task open and raises nothing.
    model->SetIsOpen(true);
    model->SetIsOpen(true);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Store.HasKey("T_1.07"));
    EXPECT_TRUE(model->OpenTime.has_value());
}

// A task read as open announces itself late, which gives listeners that subscribe after Init the
// chance to hear it. The wait is 1000 ms: nothing at 999, one call at 1000. OpenTime stays empty,
// as the task was not opened in this run.
TEST_F(TaskModelTest, LoadedOpenTaskRaisesOpenedAfterOneSecondOnlyWhileStillOpenAndNotDone)
{
    Config::AvailableTaskConfig config;
    config.Name = "T";
    Store.SetString("T_1.07", R"({"_isOpen":true})");
    auto model = Make<TaskModel>(config);
    int opened = 0;
    auto c = model->Opened.Subscribe([&](BaseTaskModel*) { ++opened; });
    Loop.AdvanceBy(999);
    EXPECT_EQ(opened, 0);
    Loop.AdvanceBy(1);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(model->OpenTime.has_value());

    // Finished during the wait: no late Opened.
    auto again = Make<TaskModel>(config);
    int late = 0;
    auto c2 = again->Opened.Subscribe([&](BaseTaskModel*) { ++late; });
    // Done is set before the wait is over, so when the second has passed the model must find that
    // there is nothing left to announce.
    again->SetDone(0);
    Loop.AdvanceBy(2000);
    EXPECT_EQ(late, 0);
}

// Finishing has a fixed order: following dialogs open, then Done is raised, then after the delay
// the following tasks open and NextTasksOpened is raised.
TEST_F(TaskModelTest, SetDoneOpensDialogsAtOnceAndTasksAfterTheDelay)
{
    Config::AvailableTaskConfig first, next;
    first.Name = "First";
    next.Name = "Next";
    Config::DialogConfig dialog;
    dialog.Name = "Talk";
    auto a = Make<TaskModel>(first);
    auto b = Make<TaskModel>(next);
    auto d = Make<DialogModel>(dialog);
    a->NextNodes = {b.get(), d.get()};
    std::vector<std::string> order;
    auto c1 = a->Done.Subscribe([&](BaseTaskModel*) {
        // Reads both followers while Done is being raised, so the recorded text proves which of
        // them was open at that moment and not merely afterwards.
        order.push_back(std::string("done:") + (d->IsOpen() ? "dialog open" : "dialog closed") +
                        (b->IsOpen() ? ",task open" : ",task closed"));
    });
    auto c2 = a->NextTasksOpened.Subscribe([&](BaseTaskModel*) { order.push_back("next"); });
    a->SetDone(1500);
    EXPECT_THAT(order, ::testing::ElementsAre("done:dialog open,task closed"));
    Loop.AdvanceBy(1499);
    EXPECT_FALSE(b->IsOpen());
    Loop.AdvanceBy(1);
    EXPECT_TRUE(b->IsOpen());
    EXPECT_THAT(order, ::testing::ElementsAre("done:dialog open,task closed", "next"));
}

// The analytics hear a task open once, however often it is opened, and finish once it is done;
// the next task's opening is heard when it really opens, after the delay.
TEST_F(TaskModelTest, OpeningAndFinishingReachTheAnalyticsOnce)
{
    Config::AvailableTaskConfig first, next;
    first.Name = "First";
    next.Name = "Next";
    auto a = Make<TaskModel>(first);
    auto b = Make<TaskModel>(next);
    a->NextNodes = {b.get()};
    a->SetIsOpen(true);
    a->SetIsOpen(true);
    EXPECT_THAT(Analytics.Events, ::testing::ElementsAre("SceneGraph/Open/First_open"));
    a->SetDone(1500);
    EXPECT_THAT(Analytics.Events, ::testing::ElementsAre("SceneGraph/Open/First_open", "SceneGraph/Finish/First_finish"));
    Loop.AdvanceBy(1500);
    EXPECT_THAT(Analytics.Events, ::testing::ElementsAre("SceneGraph/Open/First_open", "SceneGraph/Finish/First_finish",
                                                         "SceneGraph/Open/Next_open"));
}

// A fresh game's first dialog is open from the start: its opening is heard once, before its end;
// a later start that reads it open hears nothing again.
TEST_F(TaskModelTest, TheFirstDialogOfAFreshGameIsHeardOpeningBeforeItFinishes)
{
    Config::DialogConfig dialog;
    dialog.Name = "D01_Hello";
    dialog.IsFirstTask = true;
    dialog.Phrases.resize(1);
    {
        auto model = Make<DialogModel>(dialog);
        ASSERT_TRUE(model->IsOpen());
        model->SetIsOpen(true);
        // Needed because opening in Init writes nothing. Without this save the second model would
        // find no state, open as a first task again and report a second opening.
        model->Save();
    }
    EXPECT_THAT(Analytics.Events, ::testing::ElementsAre("SceneGraph/Open/D01_Hello_open"));
    auto restarted = Make<DialogModel>(dialog);
    restarted->SetDone(0);
    EXPECT_THAT(Analytics.Events, ::testing::ElementsAre("SceneGraph/Open/D01_Hello_open",
                                                         "SceneGraph/Finish/D01_Hello_finish"));
}

// A task that is finished by a listener of its opening (its goal met already) is heard opening first.
TEST_F(TaskModelTest, ATaskFinishedAsItOpensIsHeardOpeningFirst)
{
    Config::AvailableTaskConfig config;
    config.Name = "T06_Level1";
    auto model = Make<TaskModel>(config);
    // The listener finishes the task from inside SetIsOpen. The opening must therefore be reported
    // before Opened is raised, or Finish would come first in the list.
    ScopedConnection done = model->Opened.Subscribe([&](BaseTaskModel* opened) { opened->SetDone(0); });
    model->SetIsOpen(true);
    EXPECT_THAT(Analytics.Events, ::testing::ElementsAre("SceneGraph/Open/T06_Level1_open",
                                                         "SceneGraph/Finish/T06_Level1_finish"));
}

TEST_F(TaskModelTest, DeInitCancelsTheWaitsOfAModel)
{
    Config::AvailableTaskConfig first, next;
    first.Name = "First";
    next.Name = "Next";
    auto a = Make<TaskModel>(first);
    auto b = Make<TaskModel>(next);
    a->NextNodes = {b.get()};
    a->SetDone(1500);
    // The follower was due at 1500 ms. After DeInit it stays closed even at 5000 ms, so a model
    // taken down cannot act on others later.
    a->DeInit();
    Loop.AdvanceBy(5000);
    EXPECT_FALSE(b->IsOpen());
}

TEST_F(TaskModelTest, DialogReloadsOnlyOpenAndDoneAndStartsFromTheFirstPhrase)
{
    Config::DialogConfig config;
    config.Name = "Talk";
    config.IsFirstTask = true;
    config.Phrases.resize(3);
    auto model = Make<DialogModel>(config);
    model->SetIsOpen(true);
    EXPECT_TRUE(model->CompleteNextPhrase());
    model->Save();
    // Replaces the saved text with one that claims an executed task and two completed phrases.
    // Only the open and done flags may be taken from it, so a dialog interrupted midway starts
    // again from phrase 0.
    Store.SetString("Talk_1.07", R"({"_isOpen":true,"IsDone":false,"IsExecuted":true,"CompletedPhrases":[true,true,false]})");
    auto again = Make<DialogModel>(config);
    EXPECT_TRUE(again->IsOpen());
    EXPECT_FALSE(again->IsExecuted());
    EXPECT_THAT(again->CompletedPhrases(), ::testing::ElementsAre(false, false, false));
    EXPECT_EQ(again->GetNextPhrase(), &config.Phrases[0]);
}

// With two phrases the second call finishes the dialog by itself, without SetDone, and the third
// returns false because no phrase is left.
TEST_F(TaskModelTest, DialogFinishesAfterItsLastPhraseAndRefusesMore)
{
    Config::DialogConfig config;
    config.Name = "Talk";
    config.IsFirstTask = true;
    config.Phrases.resize(2);
    auto model = Make<DialogModel>(config);
    EXPECT_TRUE(model->CompleteNextPhrase());
    EXPECT_FALSE(model->IsDone());
    EXPECT_TRUE(model->CompleteNextPhrase());
    EXPECT_TRUE(model->IsDone());
    EXPECT_FALSE(model->CompleteNextPhrase());
    EXPECT_EQ(model->GetPhraseIndex(config.Phrases[1]), 1);
    // Equal in content to the phrases made by resize, yet not found: a phrase is recognised by its
    // address in the config, not by its values.
    Config::DialogPhrase other;
    EXPECT_EQ(model->GetPhraseIndex(other), -1);
}

TEST_F(TaskModelTest, CollectedAndRemovedCountsUseTheOneMatcher)
{
    Config::DoItTaskConfig doIt;
    doIt.Name = "C";
    // Apples do not merge: an apple counted at level 0 meets a requirement written with level 1.
    doIt.RequiredResources = {{ItemId::Apple, 2, 1}, {ItemId::Log, 1, 2}};
    auto model = Make<DoItTaskModel>(doIt);
    model->IncreaseCollectedResource(ItemId::Apple, 0);
    model->IncreaseCollectedResource(ItemId::Apple, 0);
    // Logs do merge, so a level 1 log does not count towards the level 2 requirement. It is still
    // recorded, which makes three entries in the end: apples at level 0, logs at 1 and logs at 2.
    model->IncreaseCollectedResource(ItemId::Log, 1);
    EXPECT_FALSE(model->CanBeExecuted());
    model->IncreaseCollectedResource(ItemId::Log, 2);
    EXPECT_TRUE(model->CanBeExecuted());
    EXPECT_EQ(model->CollectedResources().size(), 3u);

    Config::RemoveTaskConfig remove;
    remove.Name = "R";
    remove.RequiredResources = {{ItemId::ObstacleWood1, 3, 1}};
    auto removal = Make<RemoveTaskModel>(remove);
    // Obstacles are matched like apples: counted at level 0, they meet a requirement written with
    // level 1, and the third one completes it.
    removal->AddRemovedResource(ItemId::ObstacleWood1, 0);
    removal->AddRemovedResource(ItemId::ObstacleWood1, 0);
    EXPECT_FALSE(removal->CanBeExecuted());
    removal->AddRemovedResource(ItemId::ObstacleWood1, 0);
    EXPECT_TRUE(removal->CanBeExecuted());
}

// A missing key means still waiting, so setting the flag to true leaves no key and setting it to
// false writes 1. The task can be executed once both waits are over.
TEST_F(TaskModelTest, StorageTutorialFlagsLiveUnderTheirOwnKeys)
{
    Config::AvailableTaskConfig config;
    config.Name = "S";
    auto model = Make<StorageTutorialTaskModel>(config);
    EXPECT_TRUE(model->IsWaitingForPlaceToStorage());
    model->SetIsWaitingForPlaceToStorage(true);
    EXPECT_FALSE(Store.HasKey("PlacedToStorage"));
    model->SetIsWaitingForPlaceToStorage(false);
    EXPECT_EQ(Store.GetInt("PlacedToStorage"), 1);
    EXPECT_FALSE(model->CanBeExecuted());
    model->SetIsWaitingForRemoveFromStorage(false);
    EXPECT_TRUE(model->CanBeExecuted());
    // Drops only the task's own state. The two flags have separate keys and survive, so a new
    // model can be executed straight away.
    Store.DeleteKey("S_1.07");
    auto fresh = Make<StorageTutorialTaskModel>(config);
    EXPECT_TRUE(fresh->CanBeExecuted());
}

TEST_F(TaskModelTest, SaveApiRestoresAndAnnouncesWrites)
{
    Config::DoItWithTaskConfig config;
    config.Name = "W";
    config.RequiredResourcesCount = 2;
    auto model = Make<DoItWithTaskModel>(config);
    int saved = 0;
    auto c = model->StateSaved.Subscribe([&](BaseTaskModel*) { ++saved; });
    model->SetIsOpen(true);
    model->IncreaseProducedItemsCounter();
    // One announcement for each write: the opening and the produced item.
    EXPECT_EQ(saved, 2);
    const std::string text = model->StateJson();
    auto other = Make<DoItWithTaskModel>(config);
    Store.DeleteKey("W_1.07");
    EXPECT_TRUE(other->RestoreStateJson(text));
    EXPECT_EQ(other->ProducedItemsCounter(), 1);
    // A text that cannot be parsed is refused before anything is changed, so the counter keeps the
    // 1 restored above.
    EXPECT_FALSE(other->RestoreStateJson("{"));
    EXPECT_EQ(other->ProducedItemsCounter(), 1);
}

} // namespace
