/*
 * Checks how raw pointer events become the game's press, release, move, zoom and rotate inputs,
 * for touch and for mouse. Each test feeds made-up events into an input and compares the lines a
 * recorder wrote, so the order of the inputs and the absence of extra ones are checked too. Touch
 * keeps a list of the fingers that are down, and what an event means depends on how many there
 * are.
 */
#include "UserInput/UiCanvasMouseUserInput.h"
#include "UserInput/UiCanvasTouchUserInput.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

using Platform::PointerButton;
using Platform::PointerDevice;
using Platform::PointerEvent;
using Platform::PointerPhase;
using Platform::Vector2;

// Everything an input raised, as readable lines: "down 10,20", "move 5,5 1,2", "scale 0.5" ...
class Recorder
{
public:
    // The handlers capture this object, so it has to stay where it was built. The tests declare it
    // after the input, so it is destroyed first.
    explicit Recorder(IUserInput& input)
    {
        _subscriptions += input.PointerDownInputReceived().Subscribe([this](Vector2 p) { Add("down", p); });
        _subscriptions += input.PointerUpInputReceived().Subscribe([this](Vector2 p) { Add("up", p); });
        _subscriptions += input.InputMoveReceived().Subscribe([this](Vector2 p, Vector2 d) {
            Lines.push_back("move " + Text(p) + " " + Text(d));
        });
        _subscriptions += input.InputScaleReceived().Subscribe([this](float s) { Lines.push_back("scale " + Number(s)); });
        _subscriptions += input.InputRotateReceived().Subscribe(
            [this](float x, float y) { Lines.push_back("rotate " + Number(x) + "," + Number(y)); });
    }

    std::vector<std::string> Lines;

private:
    static std::string Number(float value)
    {
        // std::to_string writes six decimals. Dropping the end zeros turns "0.500000" into "0.5"
        // and "10.000000" into "10.", whose dot is then removed as well.
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
        {
            text.pop_back();
        }
        return text;
    }
    static std::string Text(Vector2 v) { return Number(v.x) + "," + Number(v.y); }
    void Add(const char* what, Vector2 p) { Lines.push_back(std::string(what) + " " + Text(p)); }

    Platform::Subscriptions _subscriptions;
};

PointerEvent Finger(PointerPhase phase, int id, Vector2 position, Vector2 delta = {})
{
    PointerEvent event;
    event.Phase = phase;
    event.Device = PointerDevice::Touch;
    event.PointerId = id;
    // A finger counts as pressed in every phase but its release and its cancel.
    event.Pressed = phase != PointerPhase::Up && phase != PointerPhase::Cancel;
    event.Position = position;
    event.Delta = delta;
    return event;
}

PointerEvent Mouse(PointerPhase phase, PointerButton button, Vector2 position, Vector2 delta = {}, bool pressed = true)
{
    PointerEvent event;
    event.Phase = phase;
    event.Device = PointerDevice::Mouse;
    event.Button = button;
    // Each button has its own negative id: -1 for left or none, -2 for right, -3 for middle. The
    // fingers in these tests use ids from 0 up.
    event.PointerId = button == PointerButton::Right ? -2 : (button == PointerButton::Middle ? -3 : -1);
    event.Pressed = pressed;
    event.Position = position;
    event.Delta = delta;
    return event;
}

using Lines = std::vector<std::string>;

// Only the delta is halved, {4, 6} to 2,3; the position is passed on as it is.
TEST(UiCanvasTouchUserInputTest, OneFingerPressesDragsAtHalfItsDeltaAndReleases)
{
    UiCanvasTouchUserInput input;
    Recorder recorder(input);
    input.Feed(Finger(PointerPhase::Down, 0, {10, 20}));
    input.Feed(Finger(PointerPhase::Move, 0, {14, 26}, {4, 6}));
    input.Feed(Finger(PointerPhase::Up, 0, {14, 26}));
    EXPECT_EQ(recorder.Lines, (Lines{"down 10,20", "move 14,26 2,3", "up 14,26"}));
    EXPECT_TRUE(input.Pointers().empty());
}

TEST(UiCanvasTouchUserInputTest, ASecondFingerEndsThePressAndThePinchZooms)
{
    UiCanvasTouchUserInput input;
    Recorder recorder(input);
    input.Feed(Finger(PointerPhase::Down, 0, {0, 0}));
    input.Feed(Finger(PointerPhase::Move, 0, {0, 10}, {0, 10}));
    // The second finger ends the press where the first one now is, hence "up 0,10", and the
    // distance of 100 becomes the start of the pinch.
    input.Feed(Finger(PointerPhase::Down, 1, {0, 110}));
    EXPECT_FLOAT_EQ(input.PreviousZoom(), 100.0f);
    // Fingers apart by 50 more pixels: half a unit of zoom; closer again: back.
    input.Feed(Finger(PointerPhase::Move, 1, {0, 160}, {0, 50}));
    // Zoom is the change in distance divided by 100: 100 to 150 gives 0.5, and back to 100 gives
    // -0.5. Each move is measured against the one before, not against the start.
    input.Feed(Finger(PointerPhase::Move, 0, {0, 60}, {0, 50}));
    // Lifting one of two fingers raises nothing; the last one raises the release.
    input.Feed(Finger(PointerPhase::Up, 0, {0, 60}));
    // The finger that is left drags again at half its delta, 10 to 5, without a new press being
    // raised.
    input.Feed(Finger(PointerPhase::Move, 1, {0, 170}, {0, 10}));
    input.Feed(Finger(PointerPhase::Up, 1, {0, 170}));

    EXPECT_EQ(recorder.Lines, (Lines{"down 0,0", "move 0,10 0,5", "up 0,10", "scale 0.5", "scale -0.5",
                                     "move 0,170 0,5", "up 0,170"}));
}

TEST(UiCanvasTouchUserInputTest, AThirdFingerReleasesTheFirstTwoAgainAndPinchesThePairAtHand)
{
    UiCanvasTouchUserInput input;
    Recorder recorder(input);
    input.Feed(Finger(PointerPhase::Down, 0, {0, 0}));
    input.Feed(Finger(PointerPhase::Down, 2, {30, 40}));
    // Fingers 0 and 2: the pair (0, 2) sets the zoom; only finger 0 is released (k runs to count - 2).
    EXPECT_FLOAT_EQ(input.PreviousZoom(), 50.0f);
    // The fingers are taken in order of id, not of landing, so the list is now 0, 1, 2. All but
    // the last are released, which includes finger 1 that has just landed, and the zoom is
    // measured between 0 and 1, a distance of 10.
    input.Feed(Finger(PointerPhase::Down, 1, {0, 10}));
    EXPECT_FLOAT_EQ(input.PreviousZoom(), 10.0f);
    EXPECT_EQ(recorder.Lines, (Lines{"down 0,0", "up 0,0", "up 0,0", "up 0,10"}));
}

TEST(UiCanvasTouchUserInputTest, PointersThatAreNotDownCarryNothing)
{
    UiCanvasTouchUserInput input;
    Recorder recorder(input);
    // A finger that did not go down first raises nothing, whether it moves or lifts. The touch
    // input also passes over the mouse and wheel events below.
    input.Feed(Finger(PointerPhase::Move, 4, {1, 1}, {1, 1}));
    input.Feed(Finger(PointerPhase::Up, 4, {1, 1}));
    input.Feed(Mouse(PointerPhase::Move, PointerButton::None, {3, 3}, {1, 1}, false));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A press at a position that is not a number is dropped whole, so the same id can press
    // normally afterwards.
    input.Feed(Finger(PointerPhase::Down, 0, {nan, 1}));
    input.Feed(Platform::ScrollEvent{{1, 1}, {0, 1}});
    // A cancelled touch ends like a release.
    input.Feed(Finger(PointerPhase::Down, 0, {5, 5}));
    input.Feed(Finger(PointerPhase::Cancel, 0, {6, 6}));
    EXPECT_EQ(recorder.Lines, (Lines{"down 5,5", "up 6,6"}));

    input.SetEnabled(false);
    input.Feed(Finger(PointerPhase::Down, 0, {5, 5}));
    // Still the two lines from before: a disabled input takes no press.
    EXPECT_EQ(recorder.Lines.size(), 2u);
}

TEST(UiCanvasMouseUserInputTest, ButtonsDragsAndTheWheel)
{
    UiCanvasMouseUserInput input;
    Recorder recorder(input);
    input.Feed(Mouse(PointerPhase::Move, PointerButton::None, {1, 1}, {1, 1}, false)); // hover
    input.Feed(Mouse(PointerPhase::Down, PointerButton::Left, {10, 10}));
    input.Feed(Mouse(PointerPhase::Move, PointerButton::Left, {14, 16}, {4, 6}));
    input.Feed(Mouse(PointerPhase::Up, PointerButton::Left, {14, 16}, {}, false));
    // A right button move rotates by its raw delta, with no press needed before it.
    input.Feed(Mouse(PointerPhase::Move, PointerButton::Right, {20, 20}, {3, -2}));
    // Moves with the middle button raise nothing, which is why the expected lines have no entry
    // for this one.
    input.Feed(Mouse(PointerPhase::Move, PointerButton::Middle, {20, 20}, {3, -2}));
    // The wheel's vertical part becomes the scale as it is, sign included.
    input.Feed(Platform::ScrollEvent{{20, 20}, {0, -1.5f}});
    EXPECT_EQ(recorder.Lines,
              (Lines{"down 10,10", "move 14,16 4,6", "up 14,16", "rotate 3,-2", "scale -1.5"}));
}

TEST(UiCanvasUserInputTest, RaisersDoNothingWithoutListeners)
{
    UiCanvasTouchUserInput touch;
    touch.Feed(Finger(PointerPhase::Down, 0, {1, 1}));
    touch.Feed(Finger(PointerPhase::Up, 0, {1, 1}));
    EXPECT_TRUE(touch.Pointers().empty());
    // Listening starts only now, so the earlier press and release are not replayed, and the next
    // press is recorded as a first one.
    Recorder late(touch);
    touch.Feed(Finger(PointerPhase::Down, 0, {2, 2}));
    EXPECT_EQ(late.Lines, (Lines{"down 2,2"}));
}

} // namespace
} // namespace Hearthly::Merge
