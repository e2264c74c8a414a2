/*
 * Checks how a character on the field is tapped, drawn and moved between moods. Pointer presses
 * and releases go through the camera to the character's collider, and a press and release that
 * both hit it raise Tapped. For moods, a real feeding system runs on a loop whose time the test
 * advances by hand, and the view that follows it changes its mood and bubble on the way. The last
 * test works out where a row of characters stands below the board.
 */
#include "Config/GameConfig.h"
#include "Config/ChestsConfig.h"
#include "Config/RemoveTypesConfig.h"
#include "GameController/CharacterView.h"
#include "GameController/SpritesConfigAggregator.h"
#include "Platform/NullRenderer.h"
#include "Platform/OrthoCamera.h"
#include "Analytics/LogAnalytics.h"
#include "Config/CharactersConfig.h"
#include "FeedingSystem/CharacterModel.h"
#include "FeedingSystem/CharactersFeedingSystem.h"
#include "GridItemsAppearanceChecker/IGridItemsAppearance.h"
#include "Support/GameModelFixture.h"
#include "UserInput/IUserInput.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace Hearthly::Merge
{
namespace
{

using Platform::Vector3;

class CharacterViewTest : public ::testing::Test
{
protected:
    CharacterViewTest()
    {
        // Sprites was built from Game before this body ran, so the names count because they are
        // looked up later. Game therefore has to outlive Sprites, which the member order ensures.
        // The cow has no tile, which makes its portrait the fallback.
        Game._characterSprites = {{ItemId::Dog, "DogFace", "DogTile"}, {ItemId::Cow, "CowFace", ""}};
    }

    Config::GameConfig Game;
    Config::ChestsConfig Chests;
    Config::RemoveTypesConfig RemoveTypes;
    SpritesConfigAggregator Sprites{Game, Chests, RemoveTypes};
    Platform::OrthoCamera Camera{540, 960, 5.0f}; // 96 pixels per unit, centred on the origin
    Platform::NullRenderer Renderer;
};

TEST_F(CharacterViewTest, TapsInsideTheColliderReachTheCharacter)
{
    CharacterView dog(ItemId::Dog, Sprites, {2, -1, 0});
    std::vector<ItemId> tapped;
    auto connection = dog.Tapped.Subscribe([&](ItemId id) { tapped.push_back(id); });

    // Screen point of (2, -1) is (270 + 192, 480 + 96); the collider is 1.4 cells wide.
    const float half = 0.7f * 96;
    struct Case
    {
        Platform::Vector2 Screen;
        bool Hits;
    };
    // With half = 67.2 the collider's right edge is at 529.2, so x = 528.2 hits and 531.2 misses.
    // Far-off and NaN points must count as misses too; a NaN compares false with everything, so a
    // test for being outside would let it through.
    const Case cases[] = {
        {{462, 576}, true},
        {{462 + half - 1, 576 - half + 1}, true},
        {{462 + half + 2, 576}, false},
        {{462, 576 + half + 2}, false},
        {{-5000, 1e9f}, false},
        {{std::numeric_limits<float>::quiet_NaN(), 576}, false},
    };
    for (const Case& c : cases)
    {
        tapped.clear();
        // The press comes first because a release alone is no tap. HandlePointerUp then tells
        // whether the pair hit the character.
        dog.HandlePointerDown(c.Screen, Camera);
        EXPECT_EQ(dog.HandlePointerUp(c.Screen, Camera), c.Hits) << c.Screen.x << ", " << c.Screen.y;
        EXPECT_EQ(tapped, c.Hits ? std::vector<ItemId>{ItemId::Dog} : std::vector<ItemId>{});
    }
}

// An input source made of plain events that the test raises itself, presses as well as releases.
// Their handler counts show who is still subscribed.
struct ReleasesOnly final : IUserInput
{
    Platform::Event<Platform::Vector2>& PointerDownInputReceived() override { return Down; }
    Platform::Event<Platform::Vector2>& PointerUpInputReceived() override { return Up; }
    Platform::Event<Platform::Vector2, Platform::Vector2>& InputMoveReceived() override { return Move; }
    Platform::Event<float>& InputScaleReceived() override { return Scale; }
    Platform::Event<float, float>& InputRotateReceived() override { return Rotate; }

    Platform::Event<Platform::Vector2> Down;
    Platform::Event<Platform::Vector2> Up;
    Platform::Event<Platform::Vector2, Platform::Vector2> Move;
    Platform::Event<float> Scale;
    Platform::Event<float, float> Rotate;
};

TEST_F(CharacterViewTest, StartedViewHearsReleasesUntilDestroyed)
{
    ReleasesOnly input;
    int taps = 0;
    {
        CharacterView dog(ItemId::Dog, Sprites, {0, 0, 0});
        auto connection = dog.Tapped.Subscribe([&](ItemId) { ++taps; });
        // Starting with an input source makes the view subscribe to presses and releases. At the
        // origin it stands on screen point (270, 480), while (10, 10) is far outside its collider.
        dog.Start(input, Camera);
        input.Down.Raise({270, 480});
        input.Up.Raise({270, 480});
        input.Down.Raise({10, 10});
        input.Up.Raise({10, 10});
        EXPECT_EQ(taps, 1);
        // An item dragged from elsewhere and let go on the character is no tap.
        input.Down.Raise({10, 10});
        input.Up.Raise({270, 480});
        EXPECT_EQ(taps, 1);
        // Nor is a press on the character that is let go elsewhere, then a bare release on it.
        input.Down.Raise({270, 480});
        // A release elsewhere has to clear the remembered press; otherwise the bare release that
        // follows would complete it and count as a tap.
        input.Up.Raise({10, 10});
        input.Up.Raise({270, 480});
        EXPECT_EQ(taps, 1);
    }
    // The view is gone by now. It must have removed its handlers, or these events would call into
    // a destroyed object.
    input.Down.Raise({270, 480});
    input.Up.Raise({270, 480});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(input.Up.HandlerCount(), 0u);
    EXPECT_EQ(input.Down.HandlerCount(), 0u);
}

TEST_F(CharacterViewTest, ShowsItsTileOrItsPortraitAndAHiddenBubble)
{
    CharacterView dog(ItemId::Dog, Sprites);
    CharacterView cow(ItemId::Cow, Sprites);
    EXPECT_EQ(dog.Sprite(), "DogTile");
    EXPECT_EQ(cow.Sprite(), "CowFace");

    // A bubble asked for before Start, and without a food icon, stays hidden, so the one draw call
    // is the character's own sprite.
    dog.ShowBubble();
    dog.Start();
    EXPECT_FALSE(dog.IsBubbleVisible());
    dog.Draw(Renderer, Camera, 1.0f);
    EXPECT_EQ(Renderer.Calls().size(), 1u);

    dog.SetFoodIcon("Bread");
    dog.ShowBubble();
    Renderer.ClearCalls();
    dog.Draw(Renderer, Camera, 1.0f);
    ASSERT_EQ(Renderer.SpriteCalls("Bread").size(), 1u);
    // Screen y grows downwards, so a bubble above the character has its bottom edge at a smaller y
    // than the character's centre.
    EXPECT_LT(Renderer.SpriteCalls("Bread")[0].Rect.Bottom(),
              Renderer.SpriteCalls("DogTile")[0].Rect.CenterY())
        << "the bubble floats above the character";
}

// A board that has seen bread.
class BreadSeen final : public GridItemsAppearance::IGridItemsAppearance
{
public:
    bool IsItemAppearedOnGrid(ItemId itemId, int32_t level) const override
    {
        // Bread at level 0 is the one combination reported as seen; other items and levels answer
        // false.
        return itemId == ItemId::Bread && level == 0;
    }
    std::vector<ItemId> GetAppearedDishes() const override { return {ItemId::Bread}; }
    const GridItemsAppearance::GridItemsAppearanceCheckerModel& Model() const override { return _model; }
    void SetModel(GridItemsAppearance::GridItemsAppearanceCheckerModel model) override { _model = std::move(model); }
    Platform::Event<>& Changed() override { return _changed; }

private:
    GridItemsAppearance::GridItemsAppearanceCheckerModel _model;
    Platform::Event<> _changed;
};

// A dog that asks for bread every 60 seconds.
class CharacterMoodTest : public CharacterViewTest
{
protected:
    CharacterMoodTest()
    {
        Game._characterSprites = {{ItemId::Dog, "DogFace", "DogTile"}};
        Game.MergableSprites = {{ItemId::Bread, {"BreadTile"}}};
        RemoveTypes._profileSprite = "Heart";
        Config::CharacterConfig dog;
        dog.CharacterId = ItemId::Dog;
        dog.TimeToStarve = 60;
        dog.Dishes = {{ItemId::Bread, 1, {{ItemId::Coin, 1, 1}}}};
        Characters.Characters = {dog};
        // Runs once the character list is filled and before the feeding system receives it.
        Characters.LinkCharacters();
        World.AddCells(3, 1);
        FeedingSystem = std::make_unique<CharactersFeedingSystem>(Characters, Appearance, Analytics, World.Board,
                                                                  World.GameMessageService, World.Loop, World.Random,
                                                                  World.Log);
    }

    CharacterModel& Model() { return *Feeding().GetModel(ItemId::Dog); }
    CharactersFeedingSystem& Feeding() { return *FeedingSystem; }

    Testing::GameModelWorld World;
    Config::CharactersConfig Characters;
    BreadSeen Appearance;
    LogAnalytics Analytics{World.Log};
    // Built in the constructor body, when the configuration it takes is complete. As the last
    // member it is destroyed first, while the objects passed to it still exist.
    std::unique_ptr<CharactersFeedingSystem> FeedingSystem;
};

// Walks one view through two hungers. The loop counts in milliseconds: the dog is hungry after 60
// s and turns sad after half of that again, 30 s, unless it is fed.
TEST_F(CharacterMoodTest, AsksForItsDishTurnsSadAtHalfItsTimeAndThanksForAFeedingUntilItsRewardsAreTaken)
{
    CharacterView dog(ItemId::Dog, Sprites);
    dog.Start();
    // The view follows before the cycles start, so it is already listening when the first hunger
    // begins.
    dog.Follow(Feeding(), World.Loop);
    EXPECT_FALSE(dog.IsBubbleVisible());
    Feeding().StartCycles();
    World.Loop.AdvanceBy(60'500);
    ASSERT_TRUE(Model().IsHungry());
    EXPECT_EQ(dog.CurrentMood(), CharacterView::Mood::Happy);
    EXPECT_TRUE(dog.IsBubbleVisible());
    EXPECT_EQ(dog.FoodIcon(), "BreadTile");
    // Hunger began at 60 s, and this reaches 89.5 s, so 29.5 s of it have passed. The next second
    // brings it to 30.5 s, past the limit of 30.
    World.Loop.AdvanceBy(29'000);
    EXPECT_EQ(dog.CurrentMood(), CharacterView::Mood::Happy) << "not yet half of its 60 seconds";
    World.Loop.AdvanceBy(1'000);
    EXPECT_EQ(dog.CurrentMood(), CharacterView::Mood::Sad);
    Renderer.ClearCalls();
    dog.Draw(Renderer, Camera, 1.0f);
    ASSERT_FALSE(Renderer.SpriteCalls("DogTile").empty());
    EXPECT_NE(Renderer.SpriteCalls("DogTile")[0].Sprite.Tint, Platform::Color::White()) << "a sad dog looks it";

    // A feeding takes two calls here, one to the system and one to the model. After both, the dog
    // is happy again and its bubble shows the thanks icon until the rewards are taken.
    Feeding().FeedCharacter(ItemId::Dog, ItemId::Bread, 1);
    Model().Feed();
    EXPECT_EQ(dog.CurrentMood(), CharacterView::Mood::Happy);
    EXPECT_TRUE(dog.IsFed());
    EXPECT_TRUE(dog.IsBubbleVisible());
    EXPECT_EQ(dog.FoodIcon(), "Heart") << "the fed bubble";

    ASSERT_TRUE(Feeding().TakeRewards());
    EXPECT_FALSE(dog.IsBubbleVisible()) << "its rewards taken, a fed dog asks nothing";

    // Hungry again: a feeding within half the time keeps it happy.
    World.Loop.AdvanceBy(61'000);
    ASSERT_TRUE(Model().IsHungry());
    EXPECT_EQ(dog.FoodIcon(), "BreadTile");
    World.Loop.AdvanceBy(10'000);
    Feeding().FeedCharacter(ItemId::Dog, ItemId::Bread, 1);
    Model().Feed();
    // At least 10 + 25 = 35 s after the hunger began, so a sad turn still pending from it would
    // have fired. It is also too soon for the next hunger, which needs 60 s.
    World.Loop.AdvanceBy(25'000);
    EXPECT_EQ(dog.CurrentMood(), CharacterView::Mood::Happy) << "the sad turn of a hunger that was fed never comes";
    Model().Dispose();
}

TEST(CharacterPlacementTest, CharactersStandInARowUnderTheBoard)
{
    // A 9 x 11 board of unit cells from the origin.
    const auto positions = CharacterView::PositionsBesideBoard({{0, 0, 0}, {8, 10, 0}}, 1.0f, {0, 0}, 5);
    ASSERT_EQ(positions.size(), 5u);
    // Nine cells from 0 reach to x = 9, so the row is centred on 4.5 and stands one unit below the
    // board's lower edge. The outermost of the five are 3 units from the middle one.
    EXPECT_EQ(positions[2], (Vector3{4.5f, -1.0f, 0}));
    EXPECT_FLOAT_EQ(positions[0].x, 4.5f - 3.0f);
    EXPECT_FLOAT_EQ(positions[4].x, 4.5f + 3.0f);
    EXPECT_TRUE(CharacterView::PositionsBesideBoard({{0, 0, 0}, {1, 1, 0}}, 1.0f, {}, 0).empty());
}

} // namespace
} // namespace Hearthly::Merge
