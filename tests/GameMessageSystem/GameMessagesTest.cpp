/*
 * Checks the messages shown to the player: which texts they carry, which sender they name, and
 * when subscribers hear of them. The fixture loads a translation for each key the ready-made
 * messages look up and records what is sent once a test starts listening. Sending and removing are
 * separate events, and a message reaches those subscribed at the moment it is sent.
 */
#include "GameMessageSystem/GameMessages.h"

#include "Platform/Localisation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Hearthly::Merge;
using Hearthly::Platform::Localisation;
using Hearthly::Platform::Subscriptions;

namespace
{

class GameMessagesTest : public ::testing::Test
{
protected:
    GameMessagesTest()
    {
        for (const char* kind : {"NoCoins", "NoFreeCells", "PotExists", "NoGems", "WaitForTask"})
        {
            for (const char* part : {"Caption", "Text", "ButtonText"})
            {
                // For "NoCoins" and "Caption" the key is "Game
                // Messages/GameMessage_NoCoins_Caption" and its translation "NoCoins Caption", so
                // a mixed-up key shows in the text that arrives.
                const std::string key = std::string("Game Messages/GameMessage_") + kind + "_" + part;
                localisation.SetTranslation(key, std::string(kind) + " " + part);
            }
        }
    }

    // Kept out of the constructor so that a test can send a message while nobody is subscribed.
    void Listen()
    {
        subscriptions += messages.GameMessageSent().Subscribe([this](const GameMessage& m) { sent.push_back(m); });
    }

    Localisation localisation;
    // Takes localisation in its initialiser, so localisation has to be declared first.
    GameMessages messages{localisation};
    Subscriptions subscriptions;
    std::vector<GameMessage> sent;
};

} // namespace

TEST_F(GameMessagesTest, ReadyMadeMessagesTranslateTheirKeysAndNameTheirSender)
{
    struct Case
    {
        // Holds a pointer to a member function; std::function calls it on the GameMessages passed
        // in.
        std::function<void(GameMessages&)> send;
        std::string kind;
        GameMessageSender sender;
    };
    const std::vector<Case> cases = {
        {&GameMessages::SendNoCoinsMessage, "NoCoins", GameMessageSender::Coins},
        {&GameMessages::SendNoSpaceOnGridGameMessage, "NoFreeCells", GameMessageSender::Grid},
        {&GameMessages::SendPotIsExistsGameMessage, "PotExists", GameMessageSender::Pot},
        {&GameMessages::SendNoGemsGameMessage, "NoGems", GameMessageSender::Gems},
        {&GameMessages::SendWaitForTaskGameMessage, "WaitForTask", GameMessageSender::XP},
    };
    Listen();
    for (const auto& c : cases)
    {
        // Emptied for each case, so the size check below counts the messages of this one call.
        sent.clear();
        c.send(messages);
        ASSERT_EQ(sent.size(), 1u) << c.kind;
        EXPECT_EQ(sent[0].Caption, c.kind + " Caption");
        EXPECT_EQ(sent[0].Text, c.kind + " Text");
        EXPECT_EQ(sent[0].ButtonText, c.kind + " ButtonText");
        EXPECT_EQ(sent[0].MessageSender, c.sender) << c.kind;
    }
}

TEST_F(GameMessagesTest, TheButtonCallbackIsNeverKeptNorRun)
{
    bool ran = false;
    // Nobody listens yet. If this message were queued, Listen would bring it in and the size below
    // would be 2.
    messages.SendGameMessage("c", "t", "b", GameMessageSender::Storage, [&] { ran = true; });
    Listen();
    messages.SendGameMessage("c", "t", "b", GameMessageSender::Storage, [&] { ran = true; });
    ASSERT_EQ(sent.size(), 1u) << "the message sent without listeners is dropped, not queued";
    EXPECT_EQ(sent[0].Caption, "c");
    EXPECT_EQ(sent[0].Text, "t");
    EXPECT_EQ(sent[0].ButtonText, "b");
    EXPECT_EQ(sent[0].MessageSender, GameMessageSender::Storage);
    // The delivered message has an empty callback although one was passed in, so a subscriber
    // cannot run it and has to act on MessageSender instead.
    EXPECT_FALSE(sent[0].ButtonCallback);
    EXPECT_FALSE(ran);
}

TEST_F(GameMessagesTest, RemoveMessageIsRaisedWhetherOrNotAMessageWasSent)
{
    std::vector<GameMessageSender> removed;
    subscriptions += messages.GameMessageRemoved().Subscribe([&](GameMessageSender s) { removed.push_back(s); });
    // No message was sent in this test, so the event does not depend on there being one to remove.
    messages.RemoveMessage(GameMessageSender::Pot);
    EXPECT_EQ(removed, std::vector<GameMessageSender>{GameMessageSender::Pot});
}
