/*
 * Drives a CameraController with fake input, fake buildings and a manual clock, and checks where
 * the orthographic camera ends up after zooms, pans, edge scrolling and focus glides. Input takes
 * effect inside the raising call, while glides and timers advance just when Frames() steps the
 * scheduler and then the tweener that the controller was given. Each test gets its own fixture,
 * but the cases looped over inside one test share its camera, input and selection. The second
 * fixture adds an open board and screen insets, which make the controller fit its glides to the
 * board and return after a hold. The last test builds the camera from a board alone, without a
 * configuration.
 */
#include "BuildingsView/IBuildingPositions.h"
#include "CameraController/CameraController.h"
#include "GameModel/Draggable.h"
#include "Platform/ManualClock.h"
#include "Platform/OrthoCamera.h"
#include "Platform/Scheduler.h"
#include "Platform/TileMap.h"
#include "Platform/Tween/Tweener.h"
#include "SelectionManager/SelectionManager.h"
#include "UserInput/IUserInput.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <optional>

namespace Hearthly::Merge
{
namespace
{

using Platform::Vector2;
using Platform::Vector3;

// Hands out its own public events, so a test plays the player by raising them directly and can
// check the camera right after, with no frame in between.
struct FakeInput final : IUserInput
{
    Platform::Event<Vector2>& PointerDownInputReceived() override { return Down; }
    Platform::Event<Vector2>& PointerUpInputReceived() override { return Up; }
    Platform::Event<Vector2, Vector2>& InputMoveReceived() override { return Move; }
    Platform::Event<float>& InputScaleReceived() override { return Scale; }
    Platform::Event<float, float>& InputRotateReceived() override { return Rotate; }

    Platform::Event<Vector2> Down;
    Platform::Event<Vector2> Up;
    // The pointer's position in screen pixels, y down, then its movement in pixels. A pan uses the
    // movement, while a held item's move is kept for its position.
    Platform::Event<Vector2, Vector2> Move;
    Platform::Event<float> Scale;
    Platform::Event<float, float> Rotate;
};

// Knows just the houses a test has put into Positions; looking up another one gives nullopt, which
// is how a missing house is played.
struct FakeBuildings final : IBuildingPositions
{
    std::optional<Vector3> GetBuildingPosition(HouseId houseId) const override
    {
        const auto it = Positions.find(houseId);
        return it != Positions.end() ? std::optional<Vector3>(it->second) : std::nullopt;
    }
    std::map<HouseId, Vector3> Positions;
};

// A portrait 540 x 960 screen; zoom 10 within 5..15 (landscape 2..4); bounds +-4 around the origin.
class CameraControllerTest : public ::testing::Test
{
  protected:
    CameraControllerTest()
    {
        Config._minZoomPortrait = 5;
        Config._maxZoomPortrait = 15;
        Config._minZoom = 2;
        Config._maxZoom = 4;
        // Size change for a scale step of 1, subtracted from the current size: a step of 0.3 at
        // size 10 gives 10 - 3 = 7.
        Config._zoomDelta = 10;
        // The pan multiplier runs linearly between these two over the zoom range: 1 at size 5, 3
        // at size 15, and so 2 at the starting size 10.
        Config._minZoomScrollMultiplier = 1;
        Config._maxZoomScrollMultiplier = 3;
        // Center and extents, so panning is limited to -4..4 in x and y. From the starting x of 1
        // there are 5 units of room to the left and 3 to the right.
        Config._bounds = {{0, 0, 0}, {4, 4, 1}};
        // The z of -10 shows which movements replace the depth: pans and edge scrolling set their
        // own, while zooming and focus glides keep what they find.
        Config._initialCamreaPosition = {1, 2, -10};
        Config._initialCamreaZoom = 10;
        // In seconds, whereas Frames() and the focus delays count milliseconds: one glide needs
        // Frames(1000), which is 100 frames.
        Config._focusTIme = 1;
        Config._autoDragSpeed = 0.5f; // 0.05 world units a step at zoom 10
        Config._startAutoDragDistanceFromEdge = 20;
    }

    // Passes the fixture's own members by reference or pointer. The tests keep the controller in a
    // local variable, so it is destroyed before the members it works with.
    std::unique_ptr<CameraController> Make()
    {
        return std::make_unique<CameraController>(CameraController::Services{.MainCamera = Camera,
                                                                             .UserInput = Input,
                                                                             .Selection = Selection,
                                                                             .Loop = Loop,
                                                                             .Tweener = Tweener,
                                                                             .Buildings = &Buildings,
                                                                             .OpenBoard = {},
                                                                             .Insets = {}},
                                                  &Config, Config::CameraBounds{});
    }

    // Frames of 10 ms: the run loop, then the tweens.
    void Frames(int64_t ms)
    {
        // Time moves in whole frames, so a value that is not a multiple of 10 is rounded up: 95
        // would run ten frames, 100 ms.
        for (int64_t t = 0; t < ms; t += 10)
        {
            // The order matters: a glide started by a timer in this frame also gets its first 10
            // ms of movement from the tweener in the same frame.
            Loop.AdvanceBy(10);
            Tweener.Update(10.0f);
        }
    }

    void HoldItem() { Selection.SetDraggingItem(std::make_shared<Draggable>()); }

    Config::ScriptableObjectCameraConfig Config;
    Platform::OrthoCamera Camera{540, 960};
    FakeInput Input;
    SelectionManager Selection;
    FakeBuildings Buildings;
    Platform::ManualClock Clock;
    // Built from Clock, so it has to stay declared after it; members are constructed in the order
    // of declaration.
    Platform::Scheduler Loop{Clock};
    Platform::Tweener Tweener;
};

// Construction alone places the camera: no frame has run when these values are read. The pointer
// (-1, -1) means that no position is known yet.
TEST_F(CameraControllerTest, StartsWhereTheConfigurationSays)
{
    const auto controller = Make();
    EXPECT_EQ(Camera.Position(), (Vector3{1, 2, -10}));
    EXPECT_FLOAT_EQ(Camera.OrthographicSize(), 10);
    EXPECT_FLOAT_EQ(controller->CurrentZoom(), 10);
    EXPECT_TRUE(controller->IsAutoDragEnabled()) << "a held item scrolls the view from the first drag";
    EXPECT_EQ(controller->CurrentPointerPosition(), (Vector2{-1, -1}));
    EXPECT_EQ(Loop.PendingCount(), 0u) << "an idle camera sets no timers";
}

TEST_F(CameraControllerTest, ZoomStepsStayWithinTheLimits)
{
    struct Case
    {
        float Delta;
        float Expected;
    };
    // From size 10 with limits 5..15 and 10 per step; spreading fingers (positive) comes closer.
    const Case cases[] = {{0.3f, 7}, {-1.5f, 15}, {2, 5}, {-0.25f, 12.5f}, {0, 10}};
    // The step is applied first and the limits after it: -1.5 gives 10 + 15 = 25, cut to 15, and 2
    // gives 10 - 20 = -10, raised to 5.
    for (const Case& c : cases)
    {
        // A new controller puts the shared camera back to size 10 at (1, 2, -10), so the cases do
        // not add up.
        const auto controller = Make();
        Input.Scale.Raise(c.Delta);
        EXPECT_NEAR(controller->CurrentZoom(), c.Expected, 1e-5f) << c.Delta;
        EXPECT_FLOAT_EQ(Camera.OrthographicSize(), controller->CurrentZoom());
        EXPECT_EQ(Camera.Position(), (Vector3{1, 2, -10})) << "zooming never moves the camera";
    }
}

TEST_F(CameraControllerTest, ZoomLimitsFollowTheScreensOrientationOfTheMoment)
{
    const auto controller = Make();
    Camera.SetViewport(960, 540); // turned to landscape: limits 2..4
    EXPECT_FLOAT_EQ(controller->CurrentZoom(), 10) << "not corrected until the next step";
    // 10 - 0.1 * 10 = 9 is still above the landscape maximum, so the result is 4.
    controller->OnInputScale(0.1f);
    EXPECT_FLOAT_EQ(controller->CurrentZoom(), 4);
    Camera.SetViewport(600, 600); // square counts as portrait: 5..15
    // A step of 0 changes nothing by itself but still applies the limits of the moment, which
    // lifts 4 to the portrait minimum of 5.
    controller->OnInputScale(0);
    EXPECT_FLOAT_EQ(controller->CurrentZoom(), 5);
    // NaN compares false with both limits, so clamping alone would let it through into the
    // camera's size.
    controller->OnInputScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(controller->CurrentZoom(), 5) << "a broken step is ignored";
}

TEST_F(CameraControllerTest, PanSpeedFollowsTheZoom)
{
    const auto controller = Make();
    const std::pair<float, float> cases[] = {{5, 1}, {15, 3}, {10, 2}, {7.5f, 1.5f}};
    for (const auto& [zoom, multiplier] : cases)
    {
        // Solves size - delta * 10 = zoom for the delta, from whatever size the previous case
        // left: going from 5 to 15 takes a step of -1.
        controller->OnInputScale((controller->CurrentZoom() - zoom) / 10); // to that zoom
        ASSERT_NEAR(controller->CurrentZoom(), zoom, 1e-4f);
        EXPECT_NEAR(controller->ScrollMultiplier(), multiplier, 1e-5f) << zoom;
    }
}

TEST_F(CameraControllerTest, PanMovesAgainstTheFingerAndIsTakenWholeOrNotAtAll)
{
    const auto controller = Make(); // at (1, 2), zoom 10: multiplier 2, 0.2 world units per pixel
    // Ten pixels to the right move the camera 10 * 0.2 = 2 units to the left, and five pixels up
    // move it 1 unit down, from (1, 2) to (-1, 1).
    Input.Move.Raise({100, 100}, {10, -5});
    // Screen y grows downward: a finger moving up (-5) moves the camera down.
    EXPECT_NEAR(Camera.Position().x, 1 - 2.0f, 1e-5f);
    EXPECT_NEAR(Camera.Position().y, 2 - 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Camera.Position().z, CameraController::PanDepth);

    // To x = -1 - 4 = -5: outside the bounds (-4..4), though a shorter pan would fit.
    Input.Move.Raise({100, 100}, {20, 0});
    EXPECT_NEAR(Camera.Position().x, -1, 1e-5f);
    // Exactly onto the edge is inside.
    Input.Move.Raise({100, 100}, {15, 0});
    // The refused pan left x at -1, so 15 pixels, or 3 units, end exactly at -4.
    EXPECT_NEAR(Camera.Position().x, -4, 1e-5f);
}

// A glide may end outside the bounds, and refusing every pan that ends outside would then trap the
// view there. So from outside a pan is taken when it ends no farther out than it began, and
// otherwise refused whole.
TEST_F(CameraControllerTest, AViewAGlideLeftOutsideTheBoundsCanBePannedBackButNotFartherOut)
{
    const auto controller = Make(); // 0.2 world units per pixel; bounds -4..4
    auto focus = controller->FocusOn({1, -6, -10}, 0); // a character below the panned area
    // The 1000 ms of the glide and one frame to spare.
    Frames(1010);
    ASSERT_TRUE(focus.IsCompleted());

    struct Case
    {
        Vector2 Delta;
        Vector3 Expected;
        const char* What;
    };
    // The cases run in sequence on one controller, each from where the last taken pan ended, so
    // their order matters. The second would end at x 1 - 6 = -5 and y -6 - 1 = -7, farther out on
    // both axes.
    for (const Case& c : {
             Case{{0, -5}, {1, -6, -10}, "farther out (down): refused"},
             Case{{30, -5}, {1, -6, -10}, "sideways out of the bounds' width as well: farther, refused"},
             Case{{10, 0}, {-1, -6, CameraController::PanDepth}, "sideways, no farther out: taken"},
             Case{{0, 5}, {-1, -5, CameraController::PanDepth}, "back up, still outside: taken"},
             Case{{0, 10}, {-1, -3, CameraController::PanDepth}, "back in: taken"},
             Case{{0, -10}, {-1, -3, CameraController::PanDepth}, "inside again, out of the bounds: refused whole"},
         })
    {
        Input.Move.Raise({100, 100}, c.Delta);
        EXPECT_NEAR(Camera.Position().x, c.Expected.x, 1e-4f) << c.What;
        EXPECT_NEAR(Camera.Position().y, c.Expected.y, 1e-4f) << c.What;
        // Depth tells a taken pan from a refused one at first: the glide left z at -10, and it
        // changes to PanDepth with the first pan that is taken.
        EXPECT_FLOAT_EQ(Camera.Position().z, c.Expected.z) << c.What;
    }
}

TEST_F(CameraControllerTest, AHeldItemIsNeverPannedWithItsPositionIsKept)
{
    const auto controller = Make();
    HoldItem();
    // With an item held, a move records the pointer instead of panning. Without one it pans and
    // leaves the recorded pointer alone.
    Input.Move.Raise({30, 40}, {10, 10});
    EXPECT_EQ(Camera.Position(), (Vector3{1, 2, -10}));
    EXPECT_EQ(controller->CurrentPointerPosition(), (Vector2{30, 40}));
    Selection.SetDraggingItem(nullptr);
    Input.Move.Raise({50, 60}, {1, 0});
    EXPECT_EQ(controller->CurrentPointerPosition(), (Vector2{30, 40})) << "kept from the last held move";
    EXPECT_NE(Camera.Position(), (Vector3{1, 2, -10}));

    const Vector3 panned = Camera.Position();
    // The events belong to the test and can still be raised after this, but the controller must no
    // longer react to them.
    controller->Dispose();
    Input.Scale.Raise(0.1f);
    Input.Move.Raise({0, 0}, {5, 5});
    EXPECT_FLOAT_EQ(controller->CurrentZoom(), 10);
    EXPECT_EQ(Camera.Position(), panned);
}

TEST_F(CameraControllerTest, AHeldItemAtTheScreensEdgeScrollsTheView)
{
    struct Case
    {
        Vector2 Pointer;
        Vector2 Step; // camera movement per 10 ms, in world units
    };
    // The border is 20 pixels; s = 0.5 / 10. The screen is 540 x 960, y down.
    const float s = 0.05f;
    // Being 20 pixels or less from an edge counts, so the right border starts at 540 - 20 = 520
    // and the bottom one at 940. In a corner both axes move at the full step.
    const Case cases[] = {
        {{20, 480}, {-s, 0}},  // exactly at the border on the left
        {{21, 480}, {0, 0}},   // one pixel further in
        {{520, 480}, {s, 0}},  // right
        {{270, 950}, {0, -s}}, // bottom
        {{270, 5}, {0, s}},    // top
        {{0, 960}, {-s, -s}},  // bottom-left corner
        {{270, 480}, {0, 0}},  // the middle
    };
    for (const Case& c : cases)
    {
        const auto controller = Make();
        controller->EnableAutoDrag(true);
        HoldItem();
        Input.Move.Raise(c.Pointer, {0, 0});
        // Ten frames make ten steps: at the left border x goes from 1 to 1 - 10 * 0.05 = 0.5.
        Frames(100);
        EXPECT_NEAR(Camera.Position().x, 1 + 10 * c.Step.x, 1e-4f) << c.Pointer;
        EXPECT_NEAR(Camera.Position().y, 2 + 10 * c.Step.y, 1e-4f) << c.Pointer;
        EXPECT_FLOAT_EQ(Camera.Position().z, CameraController::EdgeScrollDepth) << c.Pointer;
        // Each new controller has to start with nothing held; otherwise the item of the previous
        // case would carry over in the shared selection.
        Selection.SetDraggingItem(nullptr);
    }
}

TEST_F(CameraControllerTest, EdgeScrollingNeedsPermissionAHeldItemAndAPointerAndStopsAtTheBounds)
{
    const auto controller = Make();
    controller->EnableAutoDrag(false); // over the storage button
    HoldItem();
    Input.Move.Raise({0, 480}, {0, 0});
    Frames(200);
    EXPECT_EQ(Camera.Position(), (Vector3{1, 2, -10})) << "forbidden over the storage button";

    controller->EnableAutoDrag(true);
    // Permission is back but the item is gone, so each condition is shown to stop the scrolling by
    // itself.
    Selection.SetDraggingItem(nullptr);
    Frames(200);
    EXPECT_EQ(Camera.Position(), (Vector3{1, 2, -10})) << "nothing held";

    HoldItem();
    Input.Move.Raise({0, 480}, {0, 0});
    Frames(100);
    EXPECT_NEAR(Camera.Position().x, 0.5f, 1e-4f);
    controller->EnableAutoDrag(false); // over the storage button
    Frames(100);
    EXPECT_NEAR(Camera.Position().x, 0.5f, 1e-4f);
    EXPECT_EQ(Loop.PendingCount(), 0u) << "the loop sleeps while forbidden";

    // No new move is raised here: permission alone has to wake the sleeping loop, with the item
    // still held and the pointer still at the left edge.
    controller->EnableAutoDrag(true);
    // The 300 steps could cover 15 units. The end may lie up to one step short of -4, since adding
    // 0.05 again and again need not land exactly on the bound and a step beyond it is not taken.
    Frames(3000); // far more than the 4.5 units to the left bound
    EXPECT_GE(Camera.Position().x, -4.0f);
    EXPECT_LT(Camera.Position().x, -4.0f + 0.05f);
    EXPECT_NEAR(Camera.Position().y, 2, 1e-5f);
}

// Read as a real position, the unknown pointer (-1, -1) would lie within both the left and the top
// border and scroll the view to the upper left.
TEST_F(CameraControllerTest, WithoutAnyHeldMoveThePointerIsUnknownAndNothingScrolls)
{
    const auto controller = Make();
    controller->EnableAutoDrag(true);
    HoldItem();
    Frames(200);
    EXPECT_EQ(Camera.Position(), (Vector3{1, 2, -10}));
}

TEST_F(CameraControllerTest, AFocusWaitsItsDelayThenGlidesKeepingTheDepth)
{
    const auto controller = Make();
    Input.Move.Raise({0, 0}, {0, 0}); // a pan sets the depth to -100
    ASSERT_FLOAT_EQ(Camera.Position().z, CameraController::PanDepth);

    // The target's z of 55 must not reach the camera; a focus takes x and y and keeps the current
    // depth.
    auto focus = controller->FocusOn({3, -2, 55}, 500);
    Frames(490);
    EXPECT_EQ(Camera.Position(), (Vector3{1, 2, CameraController::PanDepth})) << "still waiting";
    EXPECT_FALSE(focus.IsCompleted());

    // The delay runs out in the first of these 50 frames, and the tweener runs after the loop, so
    // all 50 move the glide. Half way from (1, 2) to (3, -2) is (2, 0).
    Frames(500); // half of the 1 s glide: eased in and out, so exactly half way
    EXPECT_NEAR(Camera.Position().x, 2, 1e-3f);
    EXPECT_NEAR(Camera.Position().y, 0, 1e-3f);
    EXPECT_TRUE(controller->IsFocusing());
    Frames(500);
    EXPECT_TRUE(focus.IsCompleted());
    EXPECT_EQ(Camera.Position(), (Vector3{3, -2, CameraController::PanDepth}))
        << "focus ignores the bounds' depth";
    EXPECT_FALSE(controller->IsFocusing());
}

TEST_F(CameraControllerTest, ALaterFocusStopsTheFirstWhereItIsAndGlidesOnFromThere)
{
    const auto controller = Make();
    auto first = controller->FocusOn({9, 2, 0}, 0); // outside the bounds: focus does not care
    Frames(500);
    const Vector3 stopped = Camera.Position();
    ASSERT_NEAR(stopped.x, 5, 1e-3f);

    // Replacing a running glide must still complete its task, or whoever waits for the first focus
    // would wait forever.
    auto second = controller->FocusOn({5, 12, 0}, 0);
    EXPECT_TRUE(first.IsCompleted()) << "the first request's task completes at that moment";
    EXPECT_FALSE(second.IsCompleted());
    // The second glide begins at (5, 2), where the first was stopped, so half way to (5, 12) is y
    // 7.
    Frames(500);
    EXPECT_NEAR(Camera.Position().x, 5, 1e-3f);
    EXPECT_NEAR(Camera.Position().y, 7, 1e-3f);
    Frames(500);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(Camera.Position(), (Vector3{5, 12, -10}));
}

TEST_F(CameraControllerTest, FocusOnHouseGlidesToAKnownHouseAndCompletesAtOnceOtherwise)
{
    Buildings.Positions[HouseId::CowFarm] = {-3, 3, 0};
    const auto controller = Make();
    // Positions has no entry for this house, so there is nothing to glide to and the task comes
    // back already completed.
    auto missing = controller->FocusOnHouse(HouseId::FishFarm);
    EXPECT_TRUE(missing.IsCompleted());
    EXPECT_FALSE(controller->IsFocusing());

    auto cows = controller->FocusOnHouse(HouseId::CowFarm);
    EXPECT_FALSE(cows.IsCompleted());
    Frames(1000);
    EXPECT_TRUE(cows.IsCompleted());
    EXPECT_EQ(Camera.Position(), (Vector3{-3, 3, -10}));
}

TEST_F(CameraControllerTest, FocusTasksKeptByCallersSurviveTheController)
{
    auto controller = Make();
    controller->EnableAutoDrag(true);
    auto gliding = controller->FocusOn({0, 0, 0}, 0);
    auto waiting = controller->FocusOn({2, 2, 0}, 800);
    Frames(100);
    // The second focus still has 700 ms of its delay left here. Its task must complete later all
    // the same, without moving the camera or leaving a timer behind.
    controller.reset();
    EXPECT_TRUE(gliding.IsCompleted()) << "its glide was stopped";
    const Vector3 left = Camera.Position();
    Frames(2000);
    EXPECT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(Camera.Position(), left) << "nothing moves the camera any more";
    EXPECT_EQ(Loop.PendingCount(), 0u);
}

TEST_F(CameraControllerTest, TheFirstDragAtTheEdgeScrollsWithoutAnythingSwitchingItOn)
{
    const auto controller = Make();
    HoldItem();
    Input.Move.Raise({0, 480}, {0, 0});
    // EnableAutoDrag() is not called in this test; ten steps of 0.05 take x from 1 to 0.5.
    Frames(100);
    EXPECT_NEAR(Camera.Position().x, 0.5f, 1e-4f);
    Selection.SetDraggingItem(nullptr);
    Frames(100);
    EXPECT_EQ(Loop.PendingCount(), 0u) << "with nothing held the loop sleeps";
}

// The open board: 8 x 6 units around the origin. At zoom 10 on 540 x 960 the view is 11.25 units
// wide: the board shows whole, in the middle.
class CameraKeepsBoardTest : public CameraControllerTest
{
  protected:
    // The two callbacks read Open and Insets when they are called, so a test can change either
    // after the controller is made, as the test of the insets does.
    std::unique_ptr<CameraController> MakeKeeping()
    {
        return std::make_unique<CameraController>(
            CameraController::Services{.MainCamera = Camera,
                                       .UserInput = Input,
                                       .Selection = Selection,
                                       .Loop = Loop,
                                       .Tweener = Tweener,
                                       .Buildings = &Buildings,
                                       .OpenBoard = [this] { return Open; },
                                       .Insets = [this] { return Insets; }},
            &Config, Config::CameraBounds{});
    }

    std::optional<Config::CameraBounds> Open = Config::CameraBounds{{0, 0, 0}, {4, 3, 0}};
    CameraController::ScreenInsets Insets;
};

TEST_F(CameraKeepsBoardTest, AGlideEndsWithTheOpenWidthInViewAndComesBackAfterTheHold)
{
    const auto controller = MakeKeeping();
    // The x of 6 is given up to keep the 8 units of the board in view, while y goes to -5 although
    // the board ends at -3.
    auto focus = controller->FocusOn({6, -5, 0}, 0);
    Frames(1000);
    EXPECT_TRUE(focus.IsCompleted());
    EXPECT_NEAR(Camera.Position().x, 0, 1e-3f) << "the board stays whole and in the middle";
    EXPECT_NEAR(Camera.Position().y, -5, 1e-3f) << "up and down the glide goes where it was sent";
    EXPECT_TRUE(controller->IsReturnPending());

    Frames(CameraController::ReturnDelayMs - 20);
    EXPECT_NEAR(Camera.Position().y, -5, 1e-3f) << "held while the player looks";
    // The 20 ms finish the hold and the 1000 ms are the glide back. It ends at x 0, not at the
    // starting 1, because the way back is fitted to the board as well.
    Frames(20 + 1000);
    EXPECT_NEAR(Camera.Position().x, 0, 1e-3f);
    EXPECT_NEAR(Camera.Position().y, 2, 1e-3f) << "back where it rested";
    EXPECT_FALSE(controller->IsReturnPending());
    EXPECT_EQ(Loop.PendingCount(), 0u);
}

TEST_F(CameraKeepsBoardTest, GlidesOneAfterAnotherComeBackToTheFirstRest)
{
    const auto controller = MakeKeeping();
    auto first = controller->FocusOn({0, 8, 0}, 0);
    Frames(1500);
    // Asked for after the first glide has ended at y 8. The place to return to must stay the one
    // from before the first glide, y 2, and not be replaced by 8.
    auto second = controller->FocusOn({-6, -8, 0}, 0);
    Frames(1000);
    EXPECT_NEAR(Camera.Position().y, -8, 1e-3f);
    Frames(CameraController::ReturnDelayMs + 1000);
    EXPECT_NEAR(Camera.Position().x, 0, 1e-3f);
    EXPECT_NEAR(Camera.Position().y, 2, 1e-3f) << "the first rest, not the first glide's end";
}

TEST_F(CameraKeepsBoardTest, APanDuringTheHoldKeepsTheCameraWhereThePlayerTookIt)
{
    const auto controller = MakeKeeping();
    auto focus = controller->FocusOn({0, -5, 0}, 0);
    Frames(1000);
    // Ten pixels at 0.2 units each take y from -5 to -3, back inside the bounds. The pan also
    // cancels the pending return, so the player's choice stands.
    Input.Move.Raise({270, 480}, {0, 10});
    const Vector3 panned = Camera.Position();
    EXPECT_FALSE(controller->IsReturnPending());
    Frames(CameraController::ReturnDelayMs + 1000);
    EXPECT_EQ(Camera.Position(), panned);
}

TEST_F(CameraKeepsBoardTest, AtRestTheOpenBoardIsClearOfTheInterface)
{
    // The HUD covers the top half: 10 units. The board's top edge (3) must lie below it.
    Insets.Top = 480;
    // The view reaches 10 units above its center and the top inset hides all of them, so the
    // board's top edge at 3 is clear once the camera's y is at least 3.
    const auto controller = MakeKeeping();
    controller->SettleOnBoard();
    EXPECT_NEAR(Camera.Position().x, 0, 1e-4f) << "a game starts with the board in the middle";
    EXPECT_NEAR(Camera.Position().y, 3, 1e-4f);

    // The strip covers the bottom quarter too (5 units): the board's bottom edge (-3) above it.
    Insets.Bottom = 240;
    // Then the two cannot both hold (at least 3, at most 2): halfway, from wherever it was.
    Camera.SetPosition({1, 9, -10});
    // With 5 units hidden at the bottom, the lowest clear line is y - 5, and it must be at or
    // below -3, so y may be at most 2. Between 3 and 2 the camera takes 2.5, whether it comes from
    // above or from below.
    controller->SettleOnBoard();
    EXPECT_NEAR(Camera.Position().y, 2.5f, 1e-4f);
    Camera.SetPosition({1, -9, -10});
    controller->SettleOnBoard();
    EXPECT_NEAR(Camera.Position().y, 2.5f, 1e-4f);
}

TEST_F(CameraKeepsBoardTest, ABoardWiderThanTheViewKeepsTheViewWithinIt)
{
    Open = Config::CameraBounds{{0, 0, 0}, {20, 3, 0}};
    const auto controller = MakeKeeping();
    auto focus = controller->FocusOn({30, 0, 0}, 0);
    Frames(1000);
    // Half the view is 5.625 units wide, so the camera stops at 14.375, where the right edge of
    // the view meets the board's edge at 20.
    EXPECT_NEAR(Camera.Position().x, 20 - 5.625f, 1e-3f);
}

TEST(CameraFitTest, WithoutConfigurationTheWholeBoardIsInView)
{
    // A 9 x 11 board of unit cells from (0, 0).
    Platform::TileMap map;
    map.SetTile("level", {0, 0, 0}, "Ground");
    // Two opposite corners are enough: the box spans from the lowest cell's near side to the
    // highest cell's far side, 0..9 by 0..11.
    map.SetTile("level", {8, 10, 0}, "Ground");
    const Config::CameraBounds board = CameraController::BoardBox(map);
    EXPECT_EQ(board.Center, (Vector3{4.5f, 5.5f, 0}));
    EXPECT_EQ(board.Extents, (Vector3{4.5f, 5.5f, 0}));

    FakeInput input;
    SelectionManager selection;
    Platform::ManualClock clock;
    Platform::Scheduler loop{clock};
    Platform::Tweener tweener;
    // Portrait, landscape and square: in a tall view the board's width decides the fit, in a wide
    // one its height.
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1280, 600}, std::pair{300, 300}})
    {
        Platform::OrthoCamera camera(width, height);
        CameraController controller({.MainCamera = camera,
                                     .UserInput = input,
                                     .Selection = selection,
                                     .Loop = loop,
                                     .Tweener = tweener,
                                     .Buildings = nullptr,
                                     .OpenBoard = {},
                                     .Insets = {}},
                                    nullptr, board);
        // Screen y grows downward, so the lower left corner of the view is at pixel (0, height)
        // and the upper right one at (width, 0).
        const Vector3 low = camera.ScreenToWorld({0, static_cast<float>(height)});
        const Vector3 high = camera.ScreenToWorld({static_cast<float>(width), 0});
        EXPECT_LE(low.x, 0.0f) << width << "x" << height;
        EXPECT_LE(low.y, 0.0f) << width << "x" << height;
        EXPECT_GE(high.x, 9.0f) << width << "x" << height;
        EXPECT_GE(high.y, 11.0f) << width << "x" << height;
        const auto& config = controller.CameraConfig();
        // The fitted size lies strictly between the limits, so the player can zoom both in and out
        // from it.
        EXPECT_LT(config.MinZoom(), controller.CurrentZoom());
        EXPECT_GT(config.MaxZoom(), controller.CurrentZoom());

        // A pan about follows the finger: 50 pixels move the camera by about 50 pixels' worth.
        const float before = camera.Position().x;
        // A finger moving left moves the camera right. The result may differ by a quarter from the
        // exact distance of 50 / PixelsPerUnit().
        controller.OnInputMove({0, 0}, {-50, 0});
        EXPECT_NEAR(camera.Position().x - before, 50 / camera.PixelsPerUnit(),
                    0.25f * 50 / camera.PixelsPerUnit());
    }

    // An empty map still gives a usable camera.
    const Platform::TileMap empty;
    // With no tiles the box is still one cell in size, since zero extents would leave nothing to
    // fit a zoom to.
    EXPECT_EQ(CameraController::BoardBox(empty).Extents, (Vector3{0.5f, 0.5f, 0}));
}

} // namespace
} // namespace Hearthly::Merge
