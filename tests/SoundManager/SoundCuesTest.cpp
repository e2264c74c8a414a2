/*
 * Tests the layer that turns game events into sound effects. A test connects events to effects
 * with PlayOn, raises them, and reads the effect names that reached a recording sound manager.
 * Time comes from a manual clock, so the minimum gap between two plays of the same effect can be
 * tested to the millisecond.
 */
#include "SoundManager/SoundCues.h"

#include "Platform/Event.h"
#include "Platform/ManualClock.h"
#include "SoundManager/ISoundManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for the sound manager and keeps the names of played effects in order. It ignores the
// switches, so a missing name means the cue was held back before it got here.
class RecordingSounds final : public ISoundManager
{
  public:
    std::vector<std::string> Played;

    void ToggleSounds() override {}
    void ToggleMusic() override {}
    bool IsSoundEnabled() const override { return true; }
    bool IsMusicEnabled() const override { return true; }
    Platform::Event<>& Changed() override { return _changed; }
    void Start() override {}
    void PlaySound(SoundEffect effect) override { Played.emplace_back(SoundEffectName(effect)); }

  private:
    Platform::Event<> _changed;
};

class SoundCuesTest : public ::testing::Test
{
  protected:
    // Members are built in declaration order, and cues is constructed from sounds and clock, so
    // those two must stay above it.
    RecordingSounds sounds;
    Platform::ManualClock clock{1000};
    SoundCues cues{sounds, clock};
    Platform::Event<std::vector<int>> merged;
    Platform::Event<int, int> produced;
    Platform::Event<> levelChanging;
};

TEST_F(SoundCuesTest, EventsPlayTheirEffectsAndFiltersHoldBackTheRest)
{
    // The filter gets the event's own arguments and decides whether the effect plays.
    cues.PlayOn(merged, SoundEffect::Merge, [](const std::vector<int>& items) { return !items.empty(); });
    cues.PlayOn(produced, SoundEffect::Produce);
    cues.PlayOn(levelChanging, SoundEffect::LevelUp);

    merged.Raise({});
    EXPECT_THAT(sounds.Played, IsEmpty()) << "a merge that produced nothing is silent";
    merged.Raise({7});
    produced.Raise(1, 2);
    levelChanging.Raise();
    EXPECT_THAT(sounds.Played, ElementsAre("merge", "produce", "levelup"));

    cues.Dispose();
    sounds.Played.clear();
    merged.Raise({7});
    produced.Raise(1, 2);
    EXPECT_THAT(sounds.Played, IsEmpty());
}

TEST_F(SoundCuesTest, TheSameEffectWithinTheGapPlaysOnce)
{
    cues.PlayOn(produced, SoundEffect::Produce);
    cues.PlayOn(levelChanging, SoundEffect::LevelUp);
    const int64_t gap = SoundCues::DefaultMinGapMs;

    // A chest spilling three items at once, and a level-up in the same frame.
    produced.Raise(0, 1);
    // The gap is kept per effect: this second produce is dropped, while the level-up at the same
    // moment still plays.
    produced.Raise(0, 2);
    levelChanging.Raise();
    produced.Raise(0, 3);
    EXPECT_THAT(sounds.Played, ElementsAre("produce", "levelup"));

    // One millisecond short of the gap is still silent, and exactly the gap plays. The dropped
    // cues do not restart the wait, which runs from the last one that played.
    clock.Advance(gap - 1);
    produced.Raise(0, 4);
    EXPECT_THAT(sounds.Played, ElementsAre("produce", "levelup"));
    clock.Advance(1);
    produced.Raise(0, 5);
    EXPECT_THAT(sounds.Played, ElementsAre("produce", "levelup", "produce"));
}

TEST(SoundCuesGapTest, AZeroGapPlaysEveryCue)
{
    RecordingSounds sounds;
    Platform::ManualClock clock{0}; // the first cue at time zero counts as played, not as "never"
    SoundCues cues(sounds, clock, 0);
    cues.Play(SoundEffect::Tap);
    cues.Play(SoundEffect::Tap);
    EXPECT_THAT(sounds.Played, ElementsAre("tap", "tap"));

    // With the default gap and the clock still at 0, the second tap must be dropped. It would play
    // if a last time of zero were taken to mean that nothing had played yet.
    SoundCues gapped(sounds, clock);
    sounds.Played.clear();
    gapped.Play(SoundEffect::Tap);
    gapped.Play(SoundEffect::Tap);
    EXPECT_THAT(sounds.Played, ElementsAre("tap"));
}

} // namespace
} // namespace Hearthly::Merge
