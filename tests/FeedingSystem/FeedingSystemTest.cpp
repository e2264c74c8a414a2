/*
 * Runs the feeding cycle of two characters on a hand-driven run loop: a countdown in seconds leads
 * to hunger for one dish, feeding clears it, and the rewards then wait until they are taken onto
 * the board. A character counts down only while one of its dishes has appeared, which a fake lets
 * each test decide. Events, analytics, messages and logged errors are collected and compared.
 * Further tests save and restore the state, with and without time away.
 */
#include "Analytics/IAnalytics.h"
#include "Config/CharactersConfig.h"
#include "FeedingSystem/CharactersFeedingSystem.h"
#include "GridItemsAppearanceChecker/IGridItemsAppearance.h"
#include "SaveSystem/FeedingRecordJson.h"
#include "Platform/ScriptedRandom.h"
#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;
using Hearthly::Platform::LocalDateTime;
using Hearthly::Platform::ScopedConnection;
using ::testing::ElementsAre;

namespace
{

// Stands in for the check of what has appeared on the board. Tests edit Appeared directly, and the
// fake raises no Changed event when they do. The model is only stored and has no influence on the
// answers.
class FakeAppearance final : public GridItemsAppearance::IGridItemsAppearance
{
public:
    bool IsItemAppearedOnGrid(ItemId itemId, int32_t level) const override
    {
        // Dishes are asked for with level 0, so any other level counts as not appeared.
        return level == 0 && Appeared.count(itemId) > 0;
    }
    std::vector<ItemId> GetAppearedDishes() const override { return {Appeared.begin(), Appeared.end()}; }
    const GridItemsAppearance::GridItemsAppearanceCheckerModel& Model() const override { return _model; }
    void SetModel(GridItemsAppearance::GridItemsAppearanceCheckerModel model) override { _model = std::move(model); }
    Hearthly::Platform::Event<>& Changed() override { return _changed; }

    std::set<ItemId> Appeared;

private:
    GridItemsAppearance::GridItemsAppearanceCheckerModel _model;
    Hearthly::Platform::Event<> _changed;
};

// Keeps each event as one string, section/type/text, so that a test can compare the whole list in
// order.
class RecordingAnalytics final : public IAnalytics
{
public:
    void Send(const std::string& section, const std::string& type, const std::string& text) override
    {
        Events.push_back(section + "/" + type + "/" + text);
    }
    std::vector<std::string> Events;
};

Config::FoodConfig Dish(ItemId id, int32_t count, std::vector<Config::TaskResource> rewards)
{
    return {id, count, std::move(rewards)};
}

class FeedingSystemTest : public ::testing::Test
{
protected:
    // Three cells in one row, exactly enough for the three reward items of one bread.
    FeedingSystemTest() { World.AddCells(3, 1); }

    static Config::CharactersConfig MakeCharacters()
    {
        Config::CharacterConfig sheriff;
        sheriff.CharacterId = ItemId::Sheriff;
        sheriff.TimeToStarve = 60;
        // Resources read id, count, level: bread earns two coins and one star, three items in all.
        // The omelette has to be given twice over, which the restore test uses to tell the
        // configured dish from the saved one.
        sheriff.Dishes = {Dish(ItemId::Bread, 1, {{ItemId::Coin, 2, 1}, {ItemId::StarXp, 1, 1}}),
                          Dish(ItemId::Omlet, 2, {{ItemId::Gem, 1, 1}})};
        Config::CharacterConfig dog;
        dog.CharacterId = ItemId::Dog;
        dog.TimeToStarve = 30;
        dog.Dishes = {Dish(ItemId::Cheese, 1, {{ItemId::Coin, 1, 1}})};
        Config::CharactersConfig config;
        config.Characters = {sheriff, dog};
        return config;
    }

    // Dereferences without a check, which is fine for a configured character. GetModel gives null
    // for one that is not in the config.
    CharacterModel& Sheriff() { return *feeding.GetModel(ItemId::Sheriff); }

    GameModelWorld World;
    Config::CharactersConfig characters = MakeCharacters();
    FakeAppearance appearance;
    RecordingAnalytics analytics;
    Hearthly::Platform::ScriptedRandom random;
    // Declared last because it is built from the members above. They are constructed before it and
    // destroyed after it.
    CharactersFeedingSystem feeding{characters, appearance, analytics, World.Board, World.GameMessageService,
                                    World.Loop, random, World.Log};
};

TEST_F(FeedingSystemTest, ACharacterWhoseDishesNeverAppearedNeverGetsHungry)
{
    auto& sheriff = Sheriff();
    sheriff.StartCycle();
    // Ten full periods of 60 s, each ending in a check that finds no dish.
    World.Loop.AdvanceBy(600'000);
    EXPECT_FALSE(sheriff.IsHungry());
    EXPECT_EQ(sheriff.CurrentTimeToStarve(), 60) << "it only checks again every TimeToStarve";

    appearance.Appeared.insert(ItemId::Bread);
    World.Loop.AdvanceBy(60'000); // the pending check
    // Bread was found by the check that just ran, so the countdown starts only now and still shows
    // the full 60. The time spent waiting before that does not count.
    EXPECT_EQ(sheriff.CurrentTimeToStarve(), 60);
    World.Loop.AdvanceBy(60'000);
    EXPECT_TRUE(sheriff.IsHungry());
}

TEST_F(FeedingSystemTest, ACharacterGetsHungryAfterItsTimeAndAsksAgainWhenNotFed)
{
    appearance.Appeared = {ItemId::Bread, ItemId::Omlet};
    // The picks for the two rounds of hunger: 1 gives the omelette first, 0 gives bread the second
    // time.
    random.QueueInts({1, 0});
    auto& sheriff = Sheriff();
    int hungry = 0;
    ScopedConnection c = sheriff.GotHungry().Subscribe([&] { ++hungry; });
    sheriff.StartCycle();
    // The second call must change nothing. Two countdowns side by side would take off two seconds
    // a tick, and the 1 expected after 59 s would not hold.
    sheriff.StartCycle();

    World.Loop.AdvanceBy(59'000);
    EXPECT_FALSE(sheriff.IsHungry());
    EXPECT_EQ(sheriff.CurrentTimeToStarve(), 1) << "one countdown, one second a tick";
    World.Loop.AdvanceBy(1000);
    EXPECT_TRUE(sheriff.IsHungry());
    EXPECT_EQ(sheriff.CurrentDish()->ItemId, ItemId::Omlet);
    // Nobody fed the sheriff, so a second countdown has run out. The event fires again and a new
    // dish is picked in place of the old one.
    World.Loop.AdvanceBy(60'000);
    EXPECT_EQ(hungry, 2);
    EXPECT_EQ(sheriff.CurrentDish()->ItemId, ItemId::Bread);
}

TEST_F(FeedingSystemTest, FeedingClearsTheHungerAndLeavesRewardsWaiting)
{
    appearance.Appeared = {ItemId::Bread};
    auto& sheriff = Sheriff();
    sheriff.StartCycle();
    // Hungry at 60 s and 10 s into the next countdown. Feeding must therefore put the time back
    // from 50 to 60, which a test stopping at 60 s could not tell apart.
    World.Loop.AdvanceBy(70'000);
    ASSERT_TRUE(sheriff.IsHungry());
    std::vector<std::string> trace;
    ScopedConnection a = feeding.CharacterFed().Subscribe([&](ItemId c, ItemId d, int32_t n) {
        trace.push_back("fed " + ItemIdToName(c) + " " + ItemIdToName(d) + " " + std::to_string(n));
    });
    ScopedConnection b = feeding.BecameReadyToGiveRewards().Subscribe(
        [&](ItemId, ItemId, int32_t) { trace.push_back("ready"); });

    sheriff.Feed();
    EXPECT_FALSE(sheriff.IsHungry());
    EXPECT_EQ(sheriff.CurrentTimeToStarve(), 60);
    EXPECT_FALSE(sheriff.IsRewardsTaken());
    // Feeding makes the character the active one, so TakeRewards works afterwards without a call
    // to SetActiveCharacter.
    EXPECT_EQ(feeding.ActiveCharacter(), &sheriff);
    // Listeners hear of the feeding before they hear that rewards are ready.
    EXPECT_THAT(trace, ElementsAre("fed Sheriff Bread 1", "ready"));
    EXPECT_THAT(analytics.Events, ElementsAre("Monetization/Feeding/Feed character"));
}

TEST_F(FeedingSystemTest, RewardsAreGivenOnceAndOnlyWhenTheyFit)
{
    appearance.Appeared = {ItemId::Bread};
    auto& sheriff = Sheriff();
    sheriff.StartCycle();
    World.Loop.AdvanceBy(60'000);
    sheriff.Feed();
    int taken = 0;
    ScopedConnection c = feeding.RewardsTaken().Subscribe([&](CharacterModel& m) {
        ++taken;
        EXPECT_EQ(&m, &sheriff);
    });

    World.FillBoardLeaving(2); // three reward items, two free cells
    // Leaves the list empty, so the single message counted below can only come from the refused
    // attempt.
    World.Messages.clear();
    EXPECT_FALSE(feeding.TakeRewards());
    EXPECT_EQ(World.Messages.size(), 1u);
    // A refusal keeps the rewards waiting, so the player can make room and try again.
    EXPECT_FALSE(sheriff.IsRewardsTaken());

    World.Board.ClearCell({0, 0, 0}); // a third free cell
    EXPECT_TRUE(feeding.TakeRewards());
    EXPECT_TRUE(sheriff.IsRewardsTaken());
    EXPECT_FALSE(feeding.TakeRewards()) << "once";
    EXPECT_EQ(taken, 1);
}

TEST_F(FeedingSystemTest, AnUnfedCharacterGetsNoRewards)
{
    // Has to come before SetActiveCharacter, while the system still has nobody selected.
    EXPECT_FALSE(feeding.TakeRewards()) << "no active character";
    feeding.SetActiveCharacter(&Sheriff());
    EXPECT_FALSE(feeding.TakeRewards()) << "tapped but never fed";

    // A task feeds a character who never asked for a dish: nothing to give.
    feeding.FeedCharacter(ItemId::Dog, ItemId::Cheese, 1);
    EXPECT_FALSE(feeding.TakeRewards());
}

TEST_F(FeedingSystemTest, AnUnknownCharacterIsLoggedAndSkipped)
{
    int fed = 0;
    ScopedConnection c = feeding.CharacterFed().Subscribe([&](ItemId, ItemId, int32_t) { ++fed; });
    // The cat is not among the configured characters: one error is logged, and neither the event
    // nor analytics hears of it.
    feeding.FeedCharacter(ItemId::Cat, ItemId::Bread, 1);
    EXPECT_EQ(fed, 0);
    EXPECT_THAT(World.Log.Errors(), ElementsAre("Can not find config for Cat"));
    EXPECT_EQ(feeding.GetModel(ItemId::Cat), nullptr);
    EXPECT_TRUE(analytics.Events.empty());
}

TEST_F(FeedingSystemTest, RestoringTakesCountdownsHungerWaitingRewardsAndListedDishesOnly)
{
    CharacterRecord sheriff;
    sheriff._currentTimeToStarve = 12;
    sheriff.CurrentDish = Dish(ItemId::Omlet, 9, {}); // listed: the configured one is used
    sheriff.IsRewardsTaken = false;
    sheriff.IsHungry = true;
    CharacterRecord dog;
    dog._currentTimeToStarve = 5;
    dog.CurrentDish = Dish(ItemId::Bread, 1, {}); // the dog does not eat bread
    dog.IsRewardsTaken = false;
    dog.IsHungry = true;
    // A third record with only two characters configured. It is passed over silently: the dog's
    // dish is the only error logged below.
    CharacterRecord extra;

    // The records name no character, so their place in the list decides: the first goes to the
    // sheriff, the second to the dog.
    feeding.SetCharacters({sheriff, dog, extra});
    EXPECT_EQ(Sheriff().CurrentTimeToStarve(), 12);
    EXPECT_EQ(Sheriff().CurrentDish()->ItemId, ItemId::Omlet);
    // The count is 2 from the config, not the 9 in the record. Only the dish's id is taken from
    // the save.
    EXPECT_EQ(Sheriff().CurrentDish()->Count, 2);
    EXPECT_FALSE(Sheriff().IsRewardsTaken()) << "the rewards of a feeding still wait after a restart";
    EXPECT_TRUE(Sheriff().IsHungry());
    auto* dogModel = feeding.GetModel(ItemId::Dog);
    EXPECT_EQ(dogModel->CurrentTimeToStarve(), 5);
    EXPECT_FALSE(dogModel->CurrentDish().has_value());
    EXPECT_FALSE(dogModel->IsHungry()) << "no hunger without a dish to ask for";
    EXPECT_TRUE(dogModel->IsRewardsTaken()) << "no rewards without the dish that earns them";
    EXPECT_THAT(World.Log.Errors(), ElementsAre("Character Dog does not eat Bread"));
}

TEST_F(FeedingSystemTest, AFedCharactersRewardsAndAHungryCharactersWishOutliveARestart)
{
    appearance.Appeared = {ItemId::Bread, ItemId::Cheese};
    Sheriff().StartCycle();
    feeding.GetModel(ItemId::Dog)->StartCycle();
    // Long enough for both: the dog, at 30 s, has asked twice by now, the sheriff once.
    World.Loop.AdvanceBy(60'000);
    ASSERT_TRUE(Sheriff().IsHungry());
    ASSERT_TRUE(feeding.GetModel(ItemId::Dog)->IsHungry());
    Sheriff().Feed();
    // Saved and applied at the same clock time, so no time away is taken off the countdowns.
    const std::string saved = Save::FeedingRecordJson::Write(feeding, World.Clock.LocalNow());

    // Built beside the first system on the same config, board and loop. Everything it knows of the
    // feeding must come from the saved text.
    CharactersFeedingSystem restarted{characters, appearance, analytics, World.Board, World.GameMessageService,
                                      World.Loop, random, World.Log};
    ASSERT_TRUE(Save::FeedingRecordJson::Apply(saved, restarted, World.Clock.LocalNow(), World.Log));
    auto& sheriff = *restarted.GetModel(ItemId::Sheriff);
    auto& dog = *restarted.GetModel(ItemId::Dog);
    EXPECT_TRUE(dog.IsHungry());
    ASSERT_TRUE(dog.CurrentDish().has_value());
    EXPECT_EQ(dog.CurrentDish()->ItemId, ItemId::Cheese);
    EXPECT_FALSE(sheriff.IsHungry());
    EXPECT_FALSE(sheriff.IsRewardsTaken());
    int taken = 0;
    ScopedConnection c = restarted.RewardsTaken().Subscribe([&](CharacterModel&) { ++taken; });
    // Nobody has been fed in this new system, so the test selects the active character itself.
    restarted.SetActiveCharacter(&sheriff);
    EXPECT_TRUE(restarted.TakeRewards());
    EXPECT_EQ(taken, 1);
}

TEST_F(FeedingSystemTest, TimeAwayComesOffTheCountdownsAndAClockSetBackChangesNothing)
{
    const LocalDateTime now = World.Clock.LocalNow();
    struct Case
    {
        LocalDateTime saved;
        int32_t expected;
    };
    // With 40 s left, 20 s away leaves 20, and 100 s away leaves -60: the result is not cut off at
    // zero. A save time in the future, or one at the minimum value, takes nothing off.
    const std::vector<Case> cases{
        {now.AddSeconds(-20), 20},
        {now.AddSeconds(-100), -60},
        {now.AddSeconds(3600), 40},
        {LocalDateTime::MinValue(), 40},
    };
    for (const auto& c : cases)
    {
        CharacterRecord record;
        record._currentTimeToStarve = 40;
        record.SaveTime = c.saved;
        // Each pass sets the countdown afresh from the record, so the cases do not add up.
        // SetCharacters, in contrast, takes no time and restores the countdown as it stands.
        feeding.RestoreCharacters({record}, now);
        EXPECT_EQ(Sheriff().CurrentTimeToStarve(), c.expected) << c.saved;
    }
}

TEST_F(FeedingSystemTest, DisposingEndsTheCycle)
{
    appearance.Appeared = {ItemId::Bread};
    auto& sheriff = Sheriff();
    sheriff.StartCycle();
    World.Loop.AdvanceBy(10'000);
    sheriff.Dispose();
    World.Loop.AdvanceBy(100'000);
    // 60 - 10 = 50, and it stays there. A cycle still running would have made the sheriff hungry
    // during the next 100 s.
    EXPECT_EQ(sheriff.CurrentTimeToStarve(), 50);
    EXPECT_FALSE(sheriff.IsProcessStarted());
}

TEST_F(FeedingSystemTest, EveryTickIsAChangeOfTheSystem)
{
    appearance.Appeared = {ItemId::Cheese};
    int changed = 0;
    ScopedConnection c = feeding.Changed().Subscribe([&] { ++changed; });
    // Subscribed before this call, yet the total is exactly 3: starting the cycles does not count
    // as a change, only the three ticks do.
    feeding.StartCycles();
    World.Loop.AdvanceBy(3000);
    EXPECT_EQ(changed, 3) << "only the dog has a dish that appeared";
}

} // namespace
