/*
 * Drives the level-up window from earned experience to the accepted or refused level, and the
 * confetti and rays that play behind it. A helper world sets the player's level with its matching
 * threshold, then adds exactly the missing experience and runs a frame so that the window opens.
 * Accepting raises the level, while a board without room for the rewards leaves it as it was until
 * the next offer. The window counts as closed from the press on, although it stays visible until
 * it has slid out. Drawing order is read from the calls recorded by the null renderer.
 */
#include "UI/LevelUpPopup.h"
#include "UI/LevelUpCelebration.h"
#include "UI/GameMessagesPanel.h"
#include "UiWorld.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge::Ui
{
namespace
{

using Platform::PointerEvent;
using Platform::PointerPhase;

// A world whose player stands at `level` with no experience towards the next one.
class LevelUpWorld : public Testing::UiWorld
{
  public:
    // The threshold must fit the level, because EarnLevel computes the missing experience from it.
    // Both are set before Start, so the UI never sees a half-prepared player.
    explicit LevelUpWorld(int32_t level = 0)
    {
        World.AddCells(4, 2);
        World.Stats.SetPlayerLevel(level);
        World.Stats.SetNextLevelThreshold(PlayerInfo::LevelThreshold(level));
        Start();
    }

    // Just enough experience for the next level: the level-up becomes due.
    void EarnLevel()
    {
        Info.AddXP(Info.NextLevelThreshold() - Info.TmpXp());
        Frame(0);
    }

    LevelUpPopup& Popup() { return Ui->LevelUp(); }

    // A full press and release at one point, sent through the UI's pointer handling. Unlike a
    // press by name, it depends on where the button is and on what lies over it.
    void Tap(Platform::Vector2 at)
    {
        PointerEvent e;
        e.Phase = PointerPhase::Down;
        e.Pressed = true;
        e.Position = at;
        Ui->HandlePointer(e);
        e.Phase = PointerPhase::Up;
        e.Pressed = false;
        Ui->HandlePointer(e);
    }
};

TEST(LevelUpPopupTest, OpensOnADueLevelUpWithTheNextLevelAndGuidesOnlyTheFirstLevels)
{
    struct Case
    {
        int32_t Level;
        const char* Shown;
        bool Guided;
    };
    // Levels 2 and 3 are the two sides of the limit: the guide still shows at 2 and no longer at
    // 3. The shown number is the level to be reached, one above the current one.
    const Case cases[] = {{0, "1", true}, {2, "3", true}, {3, "4", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Level);
        LevelUpWorld w(c.Level);
        w.EarnLevel();
        ASSERT_TRUE(w.Popup().IsOpen());
        EXPECT_EQ(w.Popup().LevelText(), c.Shown);
        EXPECT_EQ(w.Popup().CaptionText(), "Level up!");
        EXPECT_EQ(w.Ui->IsUiBlocked(), c.Guided);
        EXPECT_EQ(w.Popup().IsArrowShown(), c.Guided);
        EXPECT_EQ(w.Ui->DescribeForDump()["window"], LevelUpPopup::PopupName);
        EXPECT_EQ(w.Sound.Played.back(), SoundEffect::LevelUp);
    }
}

TEST(LevelUpPopupTest, ShowsThePicturesOfTheRewardsOfTheLevelReached)
{
    LevelUpWorld w(1);
    w.EarnLevel();
    // Two pictures, although the no-room test below counts three items for the same level: there
    // is not one picture per item.
    EXPECT_EQ(w.Popup().RewardSprites(), (std::vector<std::string>{"Coin1", "Log2"}));
    const auto dump = w.Ui->DescribeForDump();
    EXPECT_EQ(dump["levelup"]["level"], "2");
    EXPECT_EQ(dump["levelup"]["rewards"].size(), 2u);
}

TEST(LevelUpPopupTest, TheButtonAcceptsTheLevelUpAndSlidesThePopupAway)
{
    LevelUpWorld w(0);
    int accepted = 0;
    auto connection = w.Info.LevelupAccepted().Subscribe([&] { ++accepted; });
    w.EarnLevel();
    w.Run(1000); // slid in
    // Blocked: the board gets nothing, the popup's own button still works.
    PointerEvent board;
    board.Phase = PointerPhase::Down;
    board.Position = {270, 150};
    // The point is meant for the board. A true result means the UI has taken the pointer, so it
    // does not go on to the game.
    EXPECT_TRUE(w.Ui->HandlePointer(board));
    board.Phase = PointerPhase::Up;
    w.Ui->HandlePointer(board);
    w.Tap(w.CentreOf(LevelUpPopup::ButtonName));

    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(w.Info.PlayerLevel(), 1);
    // Open and Visible part ways here: the window is closed and the block lifted at once, but it
    // is drawn until the slide ends.
    EXPECT_FALSE(w.Popup().IsOpen());
    EXPECT_FALSE(w.Ui->IsUiBlocked());
    EXPECT_FALSE(w.Popup().IsArrowShown());
    w.Run(1000);
    EXPECT_FALSE(w.Popup().Visible);
    // The player's service is content: no second offer for the same level.
    w.Run(2000);
    EXPECT_FALSE(w.Popup().IsOpen());
    // The callback holds a reference to accepted, which is destroyed before the world declared
    // above it, so the subscription must end first.
    connection.Disconnect();
}

TEST(LevelUpPopupTest, APopupOnItsWayOutCannotBePressedAgain)
{
    LevelUpWorld w(3);
    w.EarnLevel();
    w.Press(LevelUpPopup::ButtonName);
    EXPECT_EQ(w.Info.PlayerLevel(), 4);
    // 100 ms into the slide the button is still on screen. Both ways to press it are tried, and a
    // second acceptance would raise the level beyond 4.
    w.Frame(100);
    w.Ui->PressByName(LevelUpPopup::ButtonName);
    w.Tap(w.CentreOf(LevelUpPopup::ButtonName));
    EXPECT_EQ(w.Info.PlayerLevel(), 4);
}

TEST(LevelUpPopupTest, WithoutRoomForTheRewardsTheLevelUpStaysDueUntilTheNextOffer)
{
    LevelUpWorld w(1); // rewards of level 1: three items
    // Two free cells for three items: one too few, so the rewards must be refused as a whole.
    w.World.FillBoardLeaving(2);
    w.EarnLevel();
    w.Press(LevelUpPopup::ButtonName);

    EXPECT_EQ(w.Info.PlayerLevel(), 1);
    EXPECT_FALSE(w.Popup().IsOpen());
    // At this level the window blocks the UI. The block has to go even after a refusal, or the
    // player could not make room on the board.
    EXPECT_FALSE(w.Ui->IsUiBlocked());
    ASSERT_EQ(w.World.Messages.size(), 1u);
    EXPECT_EQ(w.World.Messages[0].MessageSender, GameMessageSender::Grid);
    EXPECT_TRUE(w.Ui->Messages().IsOpen());

    // More experience offers it again; with room the rewards can come.
    w.World.Board.ClearCell(w.World.Board.Cells().front()->Position());
    // The level-up is already due, so a single point is enough to bring the offer back. The cell
    // cleared just before is the third free one that the rewards need.
    w.Info.AddXP(1);
    w.Frame(0);
    ASSERT_TRUE(w.Popup().IsOpen());
    w.Press(LevelUpPopup::ButtonName);
    EXPECT_EQ(w.Info.PlayerLevel(), 2);
}

} // namespace
} // namespace Hearthly::Merge::Ui

namespace Hearthly::Merge::Ui
{
namespace
{

// The index of the first call filling that rectangle, or the number of calls.
size_t FirstFillOf(const Platform::NullRenderer& renderer, const Platform::RectF& rect)
{
    const auto& calls = renderer.Calls();
    for (size_t i = 0; i < calls.size(); ++i)
    {
        // The rectangle must match exactly, so the caller passes the card's current screen
        // rectangle from the same frame.
        if (calls[i].Kind == Platform::NullRenderer::CallKind::FillRect && calls[i].Rect == rect)
        {
            return i;
        }
    }
    return calls.size();
}

TEST(LevelUpPopupTest, ALevelUpIsCelebratedBehindTheCardAndTheCelebrationEnds)
{
    LevelUpWorld w(3);
    LevelUpCelebration& celebration = w.Ui->Celebration();
    EXPECT_FALSE(celebration.IsPlaying());
    w.EarnLevel();
    ASSERT_TRUE(celebration.IsPlaying());
    EXPECT_TRUE(celebration.Particles().IsEmpty()) << "the card rises first";
    w.Run(static_cast<int64_t>(LevelUpCelebration::ConfettiDelayMs) + 100);
    EXPECT_GT(celebration.Particles().ActiveCount(), 50u);
    w.Run(500);
    EXPECT_FLOAT_EQ(celebration.RaysStrength(), 1.0f);

    // Rays and confetti are drawn before the card: behind it.
    w.Frame(0);
    const auto& calls = w.Renderer.Calls();
    const size_t card = FirstFillOf(w.Renderer, w.Popup().ScreenRect());
    // Equal to the number of calls would mean that the card was not found, and the order check
    // below would then pass for any effect.
    ASSERT_LT(card, calls.size());
    size_t lastEffect = 0;
    size_t effects = 0;
    for (size_t i = 0; i < calls.size(); ++i)
    {
        // The renderer keeps no owner for a call, so confetti is recognised by shape: small fills
        // of at most 30 by 15 with square corners. Rays are recognised as lines.
        const bool confetti = calls[i].Kind == Platform::NullRenderer::CallKind::FillRect && calls[i].CornerRadius == 0 &&
                              calls[i].Rect.W <= 30 && calls[i].Rect.H <= 15;
        if (calls[i].Kind == Platform::NullRenderer::CallKind::DrawLine || confetti)
        {
            lastEffect = i;
            ++effects;
        }
    }
    // Keeps the order check from passing on nothing: with no effect found, lastEffect would still
    // be 0 and lie before the card.
    ASSERT_GT(effects, static_cast<size_t>(LevelUpCelebration::RayCount));
    EXPECT_LT(lastEffect, card);
    // It takes no pointer: the card's button still works through it.
    w.Tap(w.CentreOf(LevelUpPopup::ButtonName));
    EXPECT_EQ(w.Info.PlayerLevel(), 4);
    // Playing ends with the acceptance, but the rays still fade and the confetti still falls,
    // hence the two waits that follow.
    EXPECT_FALSE(celebration.IsPlaying());
    w.Run(static_cast<int64_t>(LevelUpCelebration::RaysFadeMs) + 100);
    EXPECT_FLOAT_EQ(celebration.RaysStrength(), 0.0f);
    w.Run(4000);
    EXPECT_TRUE(celebration.Particles().IsEmpty());
    // The particles are gone but their storage stays reserved at full capacity, ready for the next
    // celebration.
    EXPECT_EQ(celebration.Particles().ReservedCount(), LevelUpCelebration::Capacity);
}

} // namespace
} // namespace Hearthly::Merge::Ui
