#include "CameraController/CameraController.h"
#include "GameModel/Draggable.h"
#include "Platform/OrthoCamera.h"
#include "Platform/TileMap.h"
#include "SelectionManager/SelectionManager.h"
#include "UserInput/IUserInput.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge
{
namespace
{

using Platform::Vector2;
using Platform::Vector3;

struct FakeInput final : IUserInput
{
    Platform::Event<Vector2>& PointerDownInputReceived() override { return Down; }
    Platform::Event<Vector2>& PointerUpInputReceived() override { return Up; }
    Platform::Event<Vector2, Vector2>& InputMoveReceived() override { return Move; }
    Platform::Event<float>& InputScaleReceived() override { return Scale; }
    Platform::Event<float, float>& InputRotateReceived() override { return Rotate; }

    Platform::Event<Vector2> Down;
    Platform::Event<Vector2> Up;
    Platform::Event<Vector2, Vector2> Move;
    Platform::Event<float> Scale;
    Platform::Event<float, float> Rotate;
};

class CameraControllerTest : public ::testing::Test
{
protected:
    CameraControllerTest()
    {
        Config._minZoomPortrait = 5;
        Config._maxZoomPortrait = 15;
        Config._minZoom = 2;
        Config._maxZoom = 4;
        Config._zoomDelta = 10;
        Config._minZoomScrollMultiplier = 1;
        Config._maxZoomScrollMultiplier = 3;
        Config._bounds = {{0, 0, 0}, {4, 4, 1}};
        Config._initialCamreaPosition = {1, 2, -10};
        Config._initialCamreaZoom = 10;
        Config.IsLandscape = [this] { return Landscape; };
    }

    CameraController Make()
    {
        return CameraController(Camera, &Config, {}, [this] { return Held; });
    }

    bool Landscape = false;
    bool Held = false;
    Config::ScriptableObjectCameraConfig Config;
    Platform::OrthoCamera Camera{540, 960};
};

TEST_F(CameraControllerTest, StartsWhereTheConfigurationSays)
{
    const CameraController controller = Make();
    EXPECT_EQ(Camera.Position(), (Vector3{1, 2, -10}));
    EXPECT_FLOAT_EQ(Camera.OrthographicSize(), 10);
    EXPECT_FLOAT_EQ(controller.CurrentZoom(), 10);
    EXPECT_FALSE(controller.IsAutoDragEnabled());
    EXPECT_EQ(controller.CurrentPointerPosition(), (Vector2{-1, -1}));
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
    for (const Case& c : cases)
    {
        CameraController controller = Make();
        controller.OnInputScale(c.Delta);
        EXPECT_NEAR(controller.CurrentZoom(), c.Expected, 1e-5f) << c.Delta;
        EXPECT_FLOAT_EQ(Camera.OrthographicSize(), controller.CurrentZoom());
        EXPECT_EQ(Camera.Position(), (Vector3{1, 2, -10})) << "zooming never moves the camera";
    }
}

TEST_F(CameraControllerTest, ZoomLimitsFollowTheOrientationOfTheMoment)
{
    CameraController controller = Make();
    Landscape = true;
    controller.OnInputScale(0.1f);
    EXPECT_FLOAT_EQ(controller.CurrentZoom(), 4) << "landscape limits 2..4";
    Landscape = false;
    controller.OnInputScale(0);
    EXPECT_FLOAT_EQ(controller.CurrentZoom(), 5);
    controller.OnInputScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(controller.CurrentZoom(), 5) << "a broken step is ignored";
}

TEST_F(CameraControllerTest, PanSpeedFollowsTheZoom)
{
    CameraController controller = Make();
    const std::pair<float, float> cases[] = {{5, 1}, {15, 3}, {10, 2}, {7.5f, 1.5f}};
    for (const auto& [zoom, multiplier] : cases)
    {
        controller.OnInputScale((controller.CurrentZoom() - zoom) / 10); // to that zoom
        ASSERT_NEAR(controller.CurrentZoom(), zoom, 1e-4f);
        EXPECT_NEAR(controller.ScrollMultiplier(), multiplier, 1e-5f) << zoom;
    }
}

TEST_F(CameraControllerTest, PanMovesAgainstTheFingerAndIsTakenWholeOrNotAtAll)
{
    CameraController controller = Make(); // at (1, 2), zoom 10: multiplier 2, 0.2 world units per pixel
    controller.OnInputMove({100, 100}, {10, -5});
    // Screen y grows downward: a finger moving up (-5) moves the camera down.
    EXPECT_NEAR(Camera.Position().x, 1 - 2.0f, 1e-5f);
    EXPECT_NEAR(Camera.Position().y, 2 - 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Camera.Position().z, CameraController::PanDepth);

    // To x = -1 - 4 = -5: outside the bounds (-4..4), though a shorter pan would fit.
    controller.OnInputMove({100, 100}, {20, 0});
    EXPECT_NEAR(Camera.Position().x, -1, 1e-5f);
    // Exactly onto the edge is inside.
    controller.OnInputMove({100, 100}, {15, 0});
    EXPECT_NEAR(Camera.Position().x, -4, 1e-5f);
}

TEST_F(CameraControllerTest, HeldItemIsNeverPannedWith)
{
    CameraController controller = Make();
    Held = true;
    controller.OnInputMove({30, 40}, {10, 10});
    EXPECT_EQ(Camera.Position(), (Vector3{1, 2, -10}));
    EXPECT_EQ(controller.CurrentPointerPosition(), (Vector2{30, 40}));
    Held = false;
    controller.OnInputMove({50, 60}, {0, 0});
    EXPECT_EQ(controller.CurrentPointerPosition(), (Vector2{30, 40})) << "kept from the last held move";
}

TEST_F(CameraControllerTest, ListensToInputUntilDisposed)
{
    FakeInput input;
    SelectionManager selection;
    CameraController controller(Camera, &Config, {}, input, selection);
    input.Scale.Raise(0.3f);
    EXPECT_FLOAT_EQ(controller.CurrentZoom(), 7);

    // While the selection holds a dragged item the drag is the item's.
    selection.SetDraggingItem(std::make_shared<Draggable>());
    input.Move.Raise({12, 34}, {5, 5});
    EXPECT_EQ(Camera.Position(), (Vector3{1, 2, -10}));
    EXPECT_EQ(controller.CurrentPointerPosition(), (Vector2{12, 34}));
    selection.SetDraggingItem(nullptr);
    input.Move.Raise({12, 34}, {1, 0});
    EXPECT_NE(Camera.Position(), (Vector3{1, 2, -10}));

    const Vector3 panned = Camera.Position();
    controller.Dispose();
    input.Scale.Raise(0.1f);
    input.Move.Raise({0, 0}, {5, 5});
    EXPECT_FLOAT_EQ(controller.CurrentZoom(), 7);
    EXPECT_EQ(Camera.Position(), panned);
}

TEST(CameraFitTest, WithoutConfigurationTheWholeBoardIsInView)
{
    // A 9 x 11 board of unit cells from (0, 0).
    Platform::TileMap map;
    map.SetTile("level", {0, 0, 0}, "Ground");
    map.SetTile("level", {8, 10, 0}, "Ground");
    const Config::CameraBounds board = CameraController::BoardBox(map);
    EXPECT_EQ(board.Center, (Vector3{4.5f, 5.5f, 0}));
    EXPECT_EQ(board.Extents, (Vector3{4.5f, 5.5f, 0}));

    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1280, 600}, std::pair{300, 300}})
    {
        Platform::OrthoCamera camera(width, height);
        CameraController controller(camera, nullptr, board, [] { return false; });
        const Vector3 low = camera.ScreenToWorld({0, static_cast<float>(height)});
        const Vector3 high = camera.ScreenToWorld({static_cast<float>(width), 0});
        EXPECT_LE(low.x, 0.0f) << width << "x" << height;
        EXPECT_LE(low.y, 0.0f) << width << "x" << height;
        EXPECT_GE(high.x, 9.0f) << width << "x" << height;
        EXPECT_GE(high.y, 11.0f) << width << "x" << height;
        const auto& config = controller.CameraConfig();
        EXPECT_LT(config.MinZoom(), controller.CurrentZoom());
        EXPECT_GT(config.MaxZoom(), controller.CurrentZoom());

        // A pan about follows the finger: 50 pixels move the camera by about 50 pixels' worth.
        const float before = camera.Position().x;
        controller.OnInputMove({0, 0}, {-50, 0});
        EXPECT_NEAR(camera.Position().x - before, 50 / camera.PixelsPerUnit(),
                    0.25f * 50 / camera.PixelsPerUnit());
    }

    // An empty map still gives a usable camera.
    const Platform::TileMap empty;
    EXPECT_EQ(CameraController::BoardBox(empty).Extents, (Vector3{0.5f, 0.5f, 0}));
}

} // namespace
} // namespace Hearthly::Merge
