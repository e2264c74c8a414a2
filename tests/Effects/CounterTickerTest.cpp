/*
 * Checks a counter whose shown number follows its true value: a gain counts up over TickMs, a loss
 * shows at once, and a gain announced as a flight waits until it lands. Value is the true number,
 * Goal is that number without the gains still in the air, and Shown is what the player sees on the
 * way to the goal. ExpectArrival has to be called before the SetValue that brings its gain. Time
 * passes in Update alone, which the tests call through Advance.
 */
#include "Effects/CounterTicker.h"

#include <gtest/gtest.h>

#include <vector>

namespace Hearthly::Merge::Effects
{
namespace
{

// Frames of frameMs until ms have passed; the numbers shown on the way.
std::vector<int64_t> Advance(CounterTicker& ticker, float ms, float frameMs = 1000.0f / 60.0f)
{
    std::vector<int64_t> shown;
    // Runs whole frames, so the last one may go past ms. The value is read after each update, so
    // the list does not contain the number shown before the first frame.
    for (float t = 0; t < ms; t += frameMs)
    {
        ticker.Update(frameMs);
        shown.push_back(ticker.Shown());
    }
    return shown;
}

TEST(CounterTickerTest, TheFirstValueShowsAtOnce)
{
    CounterTicker ticker;
    ticker.SetValue(45);
    EXPECT_EQ(ticker.Shown(), 45);
    EXPECT_FALSE(ticker.IsTicking());
}

TEST(CounterTickerTest, AGainCountsUpAndEndsExactlyOnTheValueAtAnyFrameRate)
{
    // From tiny frames to ones of a full second: a coarse step that runs past the end must still
    // stop exactly on 1010.
    for (const float frame : {1.0f, 1000.0f / 60.0f, 33.0f, 200.0f, 1000.0f})
    {
        SCOPED_TRACE(frame);
        CounterTicker ticker;
        ticker.SetValue(10);
        ticker.SetValue(1010);
        EXPECT_EQ(ticker.Shown(), 10) << "nothing jumps";
        EXPECT_GT(ticker.Pulse(), 0.9f);
        const auto shown = Advance(ticker, CounterTicker::TickMs, frame);
        for (size_t i = 1; i < shown.size(); ++i)
        {
            ASSERT_GE(shown[i], shown[i - 1]) << "it only counts up";
        }
        EXPECT_EQ(ticker.Shown(), 1010);
        EXPECT_FALSE(ticker.IsTicking());
    }
    // Half way it stands between the two.
    CounterTicker ticker;
    ticker.SetValue(0);
    ticker.SetValue(100);
    Advance(ticker, CounterTicker::TickMs / 2, 5.0f);
    EXPECT_GT(ticker.Shown(), 0);
    EXPECT_LT(ticker.Shown(), 100);
}

TEST(CounterTickerTest, AGainThatFliesInWaitsForItsLanding)
{
    CounterTicker ticker;
    ticker.SetValue(45);
    ticker.ExpectArrival(500);
    ticker.SetValue(52);
    EXPECT_EQ(ticker.Goal(), 45);
    // 49 frames of 10 ms end just before the landing at 500 ms. The 20 ms that follow cross it.
    const auto inFlight = Advance(ticker, 490, 10);
    EXPECT_EQ(inFlight.back(), 45) << "the coin is still in the air";
    EXPECT_EQ(ticker.ArrivalsInAir(), 1u);
    Advance(ticker, 20, 10);
    EXPECT_EQ(ticker.ArrivalsInAir(), 0u);
    EXPECT_GT(ticker.Pulse(), 0.9f) << "the counter pulses as it lands";
    EXPECT_EQ(ticker.Goal(), 52);
    Advance(ticker, CounterTicker::TickMs, 10);
    EXPECT_EQ(ticker.Shown(), 52);
    Advance(ticker, CounterTicker::PulseMs, 10);
    EXPECT_EQ(ticker.Pulse(), 0.0f);
}

TEST(CounterTickerTest, SeveralFlightsLandOneAfterAnotherEachWithItsOwnGain)
{
    CounterTicker ticker;
    ticker.SetValue(0);
    // Three coins collected 100 ms apart: 1, 3 and 7.
    const int64_t gains[] = {1, 3, 7};
    int64_t value = 0;
    for (const int64_t gain : gains)
    {
        // The flights start at 0, 100 and 200 ms and so land at 500, 600 and 700 ms. The loop ends
        // at 300 ms with all three in the air.
        ticker.ExpectArrival(500);
        value += gain;
        ticker.SetValue(value);
        Advance(ticker, 100, 10);
    }
    EXPECT_EQ(ticker.Shown(), 0);
    // The first lands at 500 ms: only its coin counts.
    Advance(ticker, 200, 10);
    EXPECT_EQ(ticker.Goal(), 1);
    Advance(ticker, 100, 10);
    // The second landing adds its own 3 to the 1 from before; the third adds 7 and makes 11.
    EXPECT_EQ(ticker.Goal(), 4);
    Advance(ticker, 100, 10);
    EXPECT_EQ(ticker.Goal(), 11);
    Advance(ticker, CounterTicker::TickMs + 20, 10);
    EXPECT_EQ(ticker.Shown(), 11);
}

TEST(CounterTickerTest, ALossShowsAtOnceEvenWithGainsInTheAir)
{
    CounterTicker ticker;
    ticker.SetValue(100);
    ticker.SetValue(40);
    EXPECT_EQ(ticker.Shown(), 40) << "spent is gone";
    ticker.ExpectArrival(500);
    ticker.SetValue(50);
    ticker.SetValue(45);
    // The value is 45 with 10 still in the air, so 35 is left to show. The loss of 5 comes off the
    // shown 40 and not off the flying gain.
    EXPECT_EQ(ticker.Shown(), 35) << "the loss shows, the coin in the air still to come";
    Advance(ticker, 500 + CounterTicker::TickMs + 20, 10);
    EXPECT_EQ(ticker.Shown(), 45);

    // Spending more than is shown: the gain in the air gives way, nothing goes below the value.
    ticker.ExpectArrival(500);
    ticker.SetValue(55);
    // 45 is shown and 10 is in the air when 50 is spent. The shown part drops to 0 and the gain in
    // the air shrinks from 10 to 5, which is what lands later.
    ticker.SetValue(5);
    EXPECT_EQ(ticker.Shown(), 0);
    EXPECT_EQ(ticker.Goal(), 0);
    Advance(ticker, 500 + CounterTicker::TickMs + 20, 10);
    EXPECT_EQ(ticker.Shown(), 5);
    // A loss during counting up stops at the new value.
    ticker.SetValue(105);
    Advance(ticker, CounterTicker::TickMs / 2, 10);
    ticker.SetValue(20);
    EXPECT_EQ(ticker.Shown(), 20);
    // Nothing of the broken-off run towards 105 may carry on after the loss.
    Advance(ticker, CounterTicker::TickMs, 10);
    EXPECT_EQ(ticker.Shown(), 20);
}

TEST(CounterTickerTest, AFlightWithoutAGainOnlyPulsesAndTooManyFlightsDoNotHoldTheirGains)
{
    CounterTicker ticker;
    ticker.SetValue(3);
    ticker.ExpectArrival(200);
    // The flight lands at 200 ms without a SetValue after it, so there is a pulse but no change of
    // the number.
    Advance(ticker, 210, 10);
    EXPECT_EQ(ticker.Shown(), 3);
    EXPECT_GT(ticker.Pulse(), 0.9f);

    // Each pass announces a flight and adds 1. The first MaxArrivals gains wait for their landing;
    // the last five find no free place and go straight to the goal: 3 + 5 = 8.
    for (size_t i = 0; i < CounterTicker::MaxArrivals + 5; ++i)
    {
        ticker.ExpectArrival(500);
        ticker.SetValue(ticker.Value() + 1);
    }
    EXPECT_EQ(ticker.ArrivalsInAir(), CounterTicker::MaxArrivals);
    EXPECT_EQ(ticker.Goal(), 3 + 5) << "the gains beyond the flights it can follow count at once";
    Advance(ticker, 500 + CounterTicker::TickMs + 20, 10);
    EXPECT_EQ(ticker.Shown(), 3 + static_cast<int64_t>(CounterTicker::MaxArrivals) + 5);
}

TEST(CounterTickerTest, AResetShowsTheValueAndForgetsWhatWasInTheAir)
{
    CounterTicker ticker;
    ticker.SetValue(4);
    ticker.ExpectArrival(500);
    ticker.SetValue(9);
    ticker.Reset(2);
    EXPECT_EQ(ticker.Shown(), 2);
    EXPECT_EQ(ticker.ArrivalsInAir(), 0u);
    // Passes the 500 ms at which the forgotten flight would have landed, to show that its gain of
    // 5 no longer arrives.
    Advance(ticker, 600, 10);
    EXPECT_EQ(ticker.Shown(), 2);
}

} // namespace
} // namespace Hearthly::Merge::Effects
