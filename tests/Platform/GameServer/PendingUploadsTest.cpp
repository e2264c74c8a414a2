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

TEST(PendingUploadsTest, EachTextGoesAsTheNextRevisionAfterTheServersWhileItsOwnRevisionOnlyRises)
{
    constexpr int64_t Limit = 9007199254740991LL;
    const PendingUploads::ObjectId grid{"Save", "Grid"};
    PendingUploads pending;
    EXPECT_EQ(pending.Put({"Save", "Grid", "a"}), 1);
    EXPECT_EQ(pending.WireRevision(grid), 1) << "nothing known of the server: a new object";
    pending.Taken(grid, 1);
    EXPECT_TRUE(pending.Acknowledge(grid, 1));
    // A text replaced while its upload is on the way: the newer one goes as the next after it.
    EXPECT_EQ(pending.Put({"Save", "Grid", "b"}), 2);
    EXPECT_EQ(pending.Put({"Save", "Grid", "c"}), 3);
    pending.Taken(grid, 2); // "b" was taken under wire revision 2
    EXPECT_FALSE(pending.Acknowledge(grid, 2));
    EXPECT_EQ(pending.WireRevision(grid), 3);
    // Another install got to 10: the device's text goes as 11 and names itself above 10.
    pending.RaiseAbove(grid, 10);
    EXPECT_EQ(pending.WireRevision(grid), 11);
    EXPECT_EQ(pending.First()->Revision, 11);
    // The server's data was restored to an older state: the wire follows it down, the text's own
    // revision never goes back.
    pending.RaiseAbove(grid, 2);
    EXPECT_EQ(pending.WireRevision(grid), 3);
    EXPECT_EQ(pending.First()->Revision, 11);
    // An object left at the largest revision by an old server is written there again.
    EXPECT_FALSE(pending.AtRevisionLimit(grid));
    pending.RaiseAbove(grid, Limit);
    EXPECT_TRUE(pending.AtRevisionLimit(grid));
    EXPECT_EQ(pending.WireRevision(grid), Limit);

    // The server's revision survives the file; a file from before it was kept starts from none.
    pending.RaiseAbove(grid, 7);
    PendingUploads restored;
    std::string error;
    ASSERT_TRUE(restored.FromJson(pending.ToJson(), error)) << error;
    EXPECT_EQ(restored.WireRevision(grid), 8);
    PendingUploads old;
    ASSERT_TRUE(old.FromJson(R"({"version":1,"revisions":[{"collection":"Save","key":"Grid","revision":5}],"pending":[]})",
                             error))
        << error;
    EXPECT_EQ(old.WireRevision(grid), 1);
    EXPECT_EQ(old.Put({"Save", "Grid", "d"}), 6);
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
