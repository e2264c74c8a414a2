/*
 * Checks the two purchase records that outlive a run: the ledger of granted transaction ids, and
 * the store's journal, whose transactions go from pending to confirmed. The ledger tests work on
 * text alone, while most journal tests use a file in a temporary folder and open a second
 * StoreJournal on it to stand for a restart. A transaction id is the journal's series name plus a
 * counter, and a reopened journal knows earlier entries only after Load.
 */
#include "Platform/CapturingLog.h"
#include "Platform/Files.h"
#include "PurchaseSystem/PurchaseLedger.h"
#include "PurchaseSystem/StoreJournal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

namespace Hearthly::Merge
{
namespace
{

TEST(PurchaseLedgerTest, RoundTripKeepsTheGrantedTransactionsInOrder)
{
    PurchaseLedger ledger;
    ledger.Add("a-1");
    ledger.Add("a-2");
    // A repeated id is ignored and keeps its first place instead of moving to the end.
    ledger.Add("a-1");
    const std::string text = PurchaseLedger::Write(ledger);
    EXPECT_EQ(text, R"({"Granted":["a-1","a-2"]})");
    std::string error;
    const auto read = PurchaseLedger::Read(text, error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_THAT(read->Granted(), ::testing::ElementsAre("a-1", "a-2"));
}

TEST(PurchaseLedgerTest, KeepsOnlyTheNewestIds)
{
    PurchaseLedger ledger;
    // Five ids over the limit push out the five oldest, t-0 to t-4, and the last one added must
    // remain.
    for (size_t i = 0; i < PurchaseLedger::MaxRemembered + 5; ++i)
    {
        ledger.Add("t-" + std::to_string(i));
    }
    EXPECT_EQ(ledger.Granted().size(), PurchaseLedger::MaxRemembered);
    EXPECT_FALSE(ledger.Contains("t-0"));
    EXPECT_TRUE(ledger.Contains("t-" + std::to_string(PurchaseLedger::MaxRemembered + 4)));
}

TEST(PurchaseLedgerTest, MalformedRecordsAreRefused)
{
    // An object without the list is refused too, so a damaged record is not taken for one with
    // nothing granted.
    for (const char* text : {"", "[]", "{}", R"({"Granted": "a"})", R"({"Granted": [1]})", R"({"Granted": [""]})",
                             R"({"Granted": ["a")"})
    {
        std::string error;
        EXPECT_FALSE(PurchaseLedger::Read(text, error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

class StoreJournalTest : public ::testing::Test
{
  protected:
    StoreJournalTest()
    {
        std::random_device seed;
        Folder = std::filesystem::temp_directory_path() / ("hearthly-journal-" + std::to_string(seed()));
        std::filesystem::create_directories(Folder);
    }
    ~StoreJournalTest() override
    {
        std::error_code error;
        std::filesystem::remove_all(Folder, error);
    }
    std::filesystem::path Path() const { return Folder / StoreJournal::FileName; }

    std::filesystem::path Folder;
    Platform::CapturingLog Log;
};

TEST_F(StoreJournalTest, PendingTransactionsSurviveARestartAndConfirmedOnesAreNotPending)
{
    {
        StoreJournal journal(Path(), Log, "s");
        const std::string first = journal.AddPending("gems.small").TransactionId;
        journal.AddPending("gems.large");
        // No save is asked for here; the reopened journal below still has to find both the new
        // entry and this confirmation.
        journal.MarkConfirmed(first);
    }
    StoreJournal again(Path(), Log, "other");
    again.Load();
    ASSERT_EQ(again.PendingTransactions().size(), 1u);
    EXPECT_EQ(again.PendingTransactions()[0].ProductId, "gems.large");
    // The ids were s-1 and s-2; the first is confirmed, so the second is left with its original
    // series name.
    EXPECT_EQ(again.PendingTransactions()[0].TransactionId, "s-2");
    // New ids are of the new run's series.
    EXPECT_EQ(again.AddPending("gems.small").TransactionId, "other-1");
    // The file now ends with other-1, and a journal opened under that same name continues with 2.
    StoreJournal same(Path(), Log, "other");
    same.Load();
    EXPECT_EQ(same.AddPending("gems.small").TransactionId, "other-2") << "a series goes on where its file left off";
}

TEST_F(StoreJournalTest, AnIdHandedOutWhileTheFileCouldNotBeWrittenIsNeverHandedOutAgain)
{
    std::set<std::string> handedOut;
    {
        StoreJournal journal(Path(), Log, "run1");
        handedOut.insert(journal.AddPending("gems.small").TransactionId);
    }
    // The file as run1 left it. Putting it back later gives a journal that never learnt of the id
    // run2 handed out.
    const auto kept = Platform::Files::ReadAll(Path());
    ASSERT_TRUE(kept.has_value());
    {
        StoreJournal journal(Path(), Log, "run2");
        journal.Load();
        // The file cannot be replaced any more: the next ids live in memory only.
        std::filesystem::remove(Path());
        // A directory with something in it now occupies the journal's path, so a file cannot be
        // put in its place.
        std::filesystem::create_directories(Path() / "in-the-way");
        const std::string lost = journal.AddPending("gems.large").TransactionId;
        EXPECT_FALSE(journal.LastSaveSucceeded());
        handedOut.insert(lost);
        journal.MarkConfirmed(lost);
    }
    std::filesystem::remove_all(Path());
    // If runs continued the series found in the file, run2 and run3 would both hand out run1-2.
    // With a series for each run the ids are run2-1, run3-1 and run4-1.
    ASSERT_TRUE(Platform::Files::WriteAtomic(Path(), *kept));
    for (const char* run : {"run3", "run4"})
    {
        StoreJournal journal(Path(), Log, run);
        journal.Load();
        // The insert reports false for an id already in the set, so any repeat fails.
        EXPECT_TRUE(handedOut.insert(journal.AddPending("gems.large").TransactionId).second) << run;
    }
}

TEST_F(StoreJournalTest, AnUnreadableFileIsKeptAsideAndANewSeriesStarts)
{
    ASSERT_TRUE(Platform::Files::WriteAtomic(Path(), "{not json"));
    StoreJournal journal(Path(), Log, "fresh");
    journal.Load();
    EXPECT_TRUE(journal.Transactions().empty());
    EXPECT_TRUE(Platform::Files::Exists(Path().string() + ".unreadable"));
    EXPECT_EQ(Log.Errors().size(), 1u);
    EXPECT_EQ(journal.AddPending("gems.small").TransactionId, "fresh-1");
}

TEST_F(StoreJournalTest, LeftoversOfCutOffWritesAreRemovedWhenTheJournalIsRead)
{
    // There is no journal file in this test, so the clean-up must happen even when there is
    // nothing to read.
    ASSERT_TRUE(Platform::Files::WriteAtomic(Folder / ".teststore-journal.json.tmp-12-0", "{"));
    StoreJournal journal(Path(), Log, "s");
    journal.Load();
    EXPECT_FALSE(Platform::Files::Exists(Folder / ".teststore-journal.json.tmp-12-0"));
}

TEST_F(StoreJournalTest, MalformedJournalsAreRefused)
{
    // In order: not an object, no series, a counter below the first id of 1, transactions not a
    // list, a missing state, an unknown state and a numeric id.
    const char* cases[] = {
        "[]",
        R"({"NextTransaction": 1, "Transactions": []})",
        R"({"Series": "s", "NextTransaction": 0, "Transactions": []})",
        R"({"Series": "s", "NextTransaction": 1, "Transactions": {}})",
        R"({"Series": "s", "NextTransaction": 1, "Transactions": [{"TransactionId": "a", "ProductId": "p"}]})",
        R"({"Series": "s", "NextTransaction": 1, "Transactions": [{"TransactionId": "a", "ProductId": "p", "State": "Gone"}]})",
        R"({"Series": "s", "NextTransaction": 1, "Transactions": [{"TransactionId": 3, "ProductId": "p", "State": "Pending"}]})",
    };
    for (const char* text : cases)
    {
        std::string error;
        EXPECT_FALSE(StoreJournal::FromJson(text, Log, error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(StoreJournalTest, ConfirmedHistoryIsBounded)
{
    StoreJournal journal({}, Log, "s");
    // Each transaction is confirmed at once, ten more than the journal keeps.
    for (size_t i = 0; i < StoreJournal::MaxConfirmedKept + 10; ++i)
    {
        journal.MarkConfirmed(journal.AddPending("p").TransactionId);
    }
    journal.AddPending("p");
    // The limit applies to confirmed entries alone; the pending one comes on top of it.
    EXPECT_EQ(journal.Transactions().size(), StoreJournal::MaxConfirmedKept + 1);
    EXPECT_EQ(journal.PendingTransactions().size(), 1u);
}

} // namespace
} // namespace Hearthly::Merge
