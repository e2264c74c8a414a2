/*
 * Checks the queue of object texts waiting for upload. Each object, named by collection and key,
 * holds at most one pending text and has its own revision counter, which outlives the text. An
 * acknowledgement clears a text only if its revision is not older than the pending one. The whole
 * state goes through JSON, and a refused load changes nothing.
 */
#include "Platform/GameServer/PendingUploads.h"

#include <gtest/gtest.h>

namespace Hearthly::Platform
{
namespace
{

TEST(PendingUploadsTest, KeepsTheNewestTextPerObjectAndRevisionsOnlyRise)
{
    PendingUploads pending;
    EXPECT_EQ(pending.Put({"Save", "Grid", "a"}), 1);
    EXPECT_EQ(pending.Put({"Save", "Grid", "b"}), 2);
    EXPECT_EQ(pending.Put({"Save", "PlayerInfo", "p"}), 1);
    EXPECT_EQ(pending.Count(), 2u);
    EXPECT_FALSE(pending.Acknowledge({"Save", "Grid"}, 1)) << "an older revision does not clear a newer text";
    EXPECT_TRUE(pending.Has({"Save", "Grid"}));
    EXPECT_TRUE(pending.Acknowledge({"Save", "Grid"}, 2));
    EXPECT_FALSE(pending.Has({"Save", "Grid"}));

    // The server holds a newer revision: the next text goes above it, a pending one is moved.
    pending.RaiseAbove({"Save", "Grid"}, 40);
    // Nothing was pending when the counter was raised to 40, so the raise shows only in this next
    // Put: 41.
    EXPECT_EQ(pending.Put({"Save", "Grid", "c"}), 41);
    pending.RaiseAbove({"Save", "Grid"}, 41);
    // The text "c" was waiting with 41, which the server already has, so it moves to 42 itself.
    EXPECT_EQ(pending.First()->Revision, 42);
    pending.RaiseAbove({"Save", "Grid"}, 10); // an old revision changes nothing
    EXPECT_EQ(pending.First()->Revision, 42);
}

TEST(PendingUploadsTest, SurvivesItsFileAndRefusesAnythingElse)
{
    PendingUploads pending;
    pending.Put({"Save", "Grid", "text with \"quotes\" and \xc3\xa9"});
    pending.Put({"Save", "PlayerInfo", "p"});
    // PlayerInfo now has no pending text, but its counter stays at 1 and must be saved all the
    // same.
    pending.Acknowledge({"Save", "PlayerInfo"}, 1);
    PendingUploads restored;
    std::string error;
    ASSERT_TRUE(restored.FromJson(pending.ToJson(), error)) << error;
    EXPECT_EQ(restored.ToJson(), pending.ToJson());
    EXPECT_EQ(restored.Put({"Save", "PlayerInfo", "q"}), 2) << "the revision counter came back too";

    // Beyond broken syntax, a wrong root type and another version, the list has a zero revision, a
    // revision given as text and a pending entry without its value.
    const std::string bad[] = {
        "",
        "{",
        "[]",
        R"({"version":2,"revisions":[],"pending":[]})",
        R"({"version":1,"revisions":[],"pending":[{"collection":"Save","key":"Grid","value":"v","revision":0,"permission_read":1,"permission_write":1}]})",
        R"({"version":1,"revisions":[{"collection":"Save","key":"Grid","revision":"x"}],"pending":[]})",
        R"({"version":1,"revisions":[],"pending":[{"collection":"Save","key":"Grid","revision":3}]})",
    };
    for (const std::string& text : bad)
    {
        SCOPED_TRACE(text);
        PendingUploads target;
        target.Put({"Save", "Grid", "kept"});
        const std::string before = target.ToJson();
        EXPECT_FALSE(target.FromJson(text, error));
        EXPECT_EQ(target.ToJson(), before);
    }
}

} // namespace
} // namespace Hearthly::Platform
