/*
 * Checks that a board note hides after its time and that a newer note restarts that time.
 */
#include "GameController/BoardNote.h"

#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge
{
namespace
{

TEST(BoardNoteTest, ANoteShowsForAMomentAndANewOneTakesItsPlace)
{
    Platform::ManualClock clock;
    Platform::Scheduler loop{clock};
    BoardNote note{loop};
    note.Show("That one stays where it is", {1, 2, 0});
    EXPECT_TRUE(note.IsShown());
    loop.AdvanceBy(BoardNote::ShowMs - 100);
    note.Show("Clear the fog there first", {3, 2, 0});
    // The first note would have ended 100 ms ago; the second has stood for 200 ms.
    loop.AdvanceBy(200);
    EXPECT_TRUE(note.IsShown()) << "the second note has its own moment";
    EXPECT_EQ(note.Text(), "Clear the fog there first");
    loop.AdvanceBy(BoardNote::ShowMs);
    EXPECT_FALSE(note.IsShown());
    EXPECT_EQ(loop.PendingCount(), 0u);
}

} // namespace
} // namespace Hearthly::Merge
