/*
 * Checks the two ways a storage slot gets unlocked: bought with gems, or granted when the Storage
 * house changes level. A purchase takes the gems, raises the slot count and then raises Changed
 * and SlotBought, while a refused one sends a game message and leaves everything as it was. A
 * grant raises Changed but not SlotBought. Each test builds its own ContentUnlocker over the
 * fixture's player, prices and messages, so the unlocker goes before the objects it was given.
 */
#include "ContentUnlocker/ContentUnlocker.h"
#include "Config/StorehouseConfig.h"
#include "GameMessageSystem/GameMessages.h"
#include "Platform/CapturingLog.h"
#include "Platform/Localisation.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "PlayerInfo/PlayerInfo.h"
#include "PlayerStats/PlayerStats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Hearthly::Merge;
using Hearthly::Platform::ScopedConnection;
using ::testing::ElementsAre;

namespace
{

class House final : public IHouseLevel
{
  public:
    House(HouseId id, int32_t level) : _id(id), _level(level) {}
    HouseId GetHouseId() const override { return _id; }
    int32_t CurrentLevel() const override { return _level; }
    Hearthly::Platform::Event<>& LevelChanged() override { return _levelChanged; }
    // Stores the level before raising the event, so a handler that asks for CurrentLevel sees the
    // new one. The event is raised even when the level stays the same, which the test with level 0
    // relies on.
    void SetLevel(int32_t level)
    {
        _level = level;
        _levelChanged.Raise();
    }

  private:
    HouseId _id;
    int32_t _level;
    Hearthly::Platform::Event<> _levelChanged;
};

class ContentUnlockerTest : public ::testing::Test
{
  protected:
    ContentUnlockerTest()
    {
        // A slot costs the coefficient times one more than the slots already unlocked: 10 for the
        // first, 40 after three, 50 after four.
        storehouse._coefficient = 10;
        localisation.SetTranslation("Game Messages/GameMessage_NoGems_Caption", "No gems");
        localisation.SetTranslation("Game Messages/GameMessage_NoGems_Text", "Get more gems");
        localisation.SetTranslation("Game Messages/GameMessage_NoGems_ButtonText", "Bank");
        sent =
            messages.GameMessageSent().Subscribe([this](const GameMessage& m) { messagesSent.push_back(m); });
    }

    // Members are built in this order and destroyed in reverse, and later ones take earlier ones:
    // messages needs localisation, loop needs clock, and playerInfo needs stats, loop and log.
    Config::StorehouseConfig storehouse;
    Hearthly::Platform::Localisation localisation;
    GameMessages messages{localisation};
    Hearthly::Platform::ManualClock clock;
    Hearthly::Platform::Scheduler loop{clock};
    Hearthly::Platform::CapturingLog log;
    PlayerStats stats;
    PlayerInfo playerInfo{&stats, loop, log};
    House sheriff{HouseId::SheriffHouse, 0};
    House storage{HouseId::Storage, 0};
    std::vector<GameMessage> messagesSent;
    // Declared last so that it is destroyed first: its handler writes to messagesSent, which must
    // outlive the subscription.
    Hearthly::Platform::ScopedConnection sent;
};

TEST_F(ContentUnlockerTest, ABoughtSlotCostsGemsByTheNumberAlreadyUnlocked)
{
    ContentUnlocker unlocker(playerInfo, storehouse, messages, {&sheriff, &storage});
    unlocker.SetUnlockedStorageSlots(3);
    stats.SetGems(100);
    // Both handlers write to one list, so the order of the two events can be checked and not just
    // that they came.
    std::vector<std::string> trace;
    ScopedConnection s1 = unlocker.Changed().Subscribe([&] { trace.push_back("changed"); });
    ScopedConnection s2 =
        unlocker.SlotBought().Subscribe([&](int32_t n) { trace.push_back("bought " + std::to_string(n)); });

    EXPECT_EQ(unlocker.CurrentPrice(), 40);
    unlocker.UnlockNextStorageSlot();

    EXPECT_EQ(stats.Gems(), 60);
    EXPECT_EQ(unlocker.UnlockedStorageSlots(), 4);
    // The number passed to SlotBought is the new total, 4, not the count before the purchase.
    EXPECT_THAT(trace, ElementsAre("changed", "bought 4"));
    EXPECT_EQ(unlocker.CurrentPrice(), 50);
    EXPECT_TRUE(messagesSent.empty());
}

TEST_F(ContentUnlockerTest, TooFewGemsSendTheNoGemsMessageAndChangeNothing)
{
    ContentUnlocker unlocker(playerInfo, storehouse, messages, {&storage});
    // One gem short of the first slot's price, 10 * (0 + 1) = 10.
    stats.SetGems(9);
    int changed = 0;
    ScopedConnection sub = unlocker.Changed().Subscribe([&] { ++changed; });

    unlocker.UnlockNextStorageSlot();

    EXPECT_EQ(stats.Gems(), 9);
    EXPECT_EQ(unlocker.UnlockedStorageSlots(), 0);
    EXPECT_EQ(changed, 0);
    // Fatal because the lines below read element 0.
    ASSERT_EQ(messagesSent.size(), 1u);
    EXPECT_EQ(messagesSent[0].Caption, "No gems");
    EXPECT_EQ(messagesSent[0].Text, "Get more gems");
    EXPECT_EQ(messagesSent[0].ButtonText, "Bank");
    EXPECT_EQ(messagesSent[0].MessageSender, GameMessageSender::Gems);
}

TEST_F(ContentUnlockerTest, TheStorageHouseGrantsAFreeSlotForEveryLevelAboveZero)
{
    ContentUnlocker unlocker(playerInfo, storehouse, messages, {&sheriff, &storage});
    int changed = 0;
    int bought = 0;
    ScopedConnection s1 = unlocker.Changed().Subscribe([&] { ++changed; });
    ScopedConnection s2 = unlocker.SlotBought().Subscribe([&](int32_t) { ++bought; });

    // Raises the event with the level still at 0, so the unlocker has to look at the level and not
    // merely count events.
    storage.SetLevel(0);
    EXPECT_EQ(unlocker.UnlockedStorageSlots(), 0) << "a change that leaves it at level 0 grants nothing";
    storage.SetLevel(1);
    storage.SetLevel(2);
    // Another house's level must not count: the total stays at the two slots from Storage levels 1
    // and 2.
    sheriff.SetLevel(3);
    EXPECT_EQ(unlocker.UnlockedStorageSlots(), 2);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(bought, 0);
}

TEST_F(ContentUnlockerTest, WithoutAStorageHouseNoSlotIsGranted)
{
    // A list without a Storage house is accepted; the unlocker then simply has nothing that grants
    // slots.
    ContentUnlocker unlocker(playerInfo, storehouse, messages, {&sheriff});
    sheriff.SetLevel(1);
    EXPECT_EQ(unlocker.UnlockedStorageSlots(), 0);
}

TEST_F(ContentUnlockerTest, TheUnlockerStopsListeningWhenItGoes)
{
    {
        // The inner block destroys the unlocker while the house lives on, the case in which a
        // subscription left behind would call into a dead object.
        ContentUnlocker unlocker(playerInfo, storehouse, messages, {&storage});
    }
    storage.SetLevel(1); // must not reach the destroyed unlocker
    // Checks the subscription itself, since a call into a destroyed object need not fail visibly.
    EXPECT_EQ(storage.LevelChanged().HandlerCount(), 0u);
}

} // namespace
