/*
 * Checks the graph of dialogs and tasks, first the shipped one as a whole and then small graphs
 * written as JSON in the tests. The small graphs go through CheckGraph, which loads the shipped
 * pack, puts the test's graph in place of the shipped one and returns the lines from reading and
 * checking it. The rest of the pack stays as shipped, so the item levels, texts and drops these
 * tests count on are real content, and a change there can change the results here.
 */
#include "Config/ContentChecker.h"
#include "Config/ContentPack.h"
#include "Config/DialogConfig.h"
#include "Config/JsonObjectReader.h"
#include "Config/TaskGraphChecker.h"
#include "Config/TaskGraphLoader.h"
#include "Config/UpgradeTaskConfig.h"
#include "Config/DoItWithTaskConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Config;
using ::testing::HasSubstr;

namespace
{

// Reports loading problems with EXPECT, because ASSERT returns without a value and so can not be
// used in a function that returns one. A pack with problems is therefore still handed to the
// caller.
std::unique_ptr<ContentPack> Shipped()
{
    std::vector<std::string> problems;
    auto pack = ContentPack::Load(std::filesystem::path(HEARTHLY_CONTENT_DIR), problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
    return pack;
}

// Replaces the shipped Farm graph by a graph written in JSON and returns the checker's lines.
std::vector<std::string> CheckGraph(const std::string& json)
{
    auto pack = Shipped();
    std::vector<std::string> lines;
    // The reader and the checker write to the same list, so a member that can not be read and a
    // broken graph rule both reach the caller.
    ContentProblems problems(lines);
    // The file name is a label for the messages; the graph itself comes from the string. The test
    // of broken rules expects this prefix on its lines.
    JsonReadContext context{"tasks/Farm.json", problems, pack->SpriteReferences, pack->TextKeyReferences};
    // Malformed JSON makes parse throw, so a typing error in a test's string ends that test with
    // an exception and not with a problem line.
    auto graph = TaskGraphLoader::ReadGraph(nlohmann::json::parse(json), context);
    graph.Scene = "Farm";
    // Assigning a braced list copies the graph, so its type has to stay copyable. The shipped
    // graph is gone afterwards and can not add lines of its own.
    pack->TaskGraphs = {graph};
    TaskGraphChecker::Check(*pack, problems);
    return lines;
}

// Expects node objects already separated by commas, with none at the end.
std::string Graph(const std::string& nodes)
{
    return R"({"Scene":"Farm","Nodes":[)" + nodes + "]}";
}

// A first task that leads to "Logs", so it is used together with a node of that name. The phrase
// key leaves out the "Dialogs/" group, which the checker puts in front when it looks the text up.
const std::string Dialog =
    R"({"Kind":"DialogConfig","Name":"Hello","NextNodes":["Logs"],"Record":{"IsFirstTask":true,"Rewards":[],)"
    R"("Phrases":[{"CharacterId":"Sheriff","Position":"Left","Line1Key":"D01_Welcome_1_1"}]}})";
// Not a first task, so a graph needs a node such as Dialog that leads here. On its own it serves
// as the "no first task" case below.
const std::string Logs =
    R"({"Kind":"AvailableTaskConfig","Name":"Logs","Record":{"Rewards":[{"ItemId":"Coin"}],)"
    R"("RequiredResources":[{"ItemId":"Log","Count":2,"Level":2}]}})";

TEST(TaskGraphTest, ShippedGraphLoadsLinksAndPassesEveryCheck)
{
    std::unique_ptr<ContentPack> pack;
    const auto lines = ContentChecker::LoadAndCheck(HEARTHLY_CONTENT_DIR, &pack);
    EXPECT_TRUE(lines.empty()) << (lines.empty() ? "" : lines.front());
    // Fatal because the next line takes element 0 without a check.
    ASSERT_EQ(pack->TaskGraphs.size(), 1u);
    const auto& graph = pack->TaskGraphs[0];
    std::map<TaskConfigKind, int> kinds;
    for (const auto& node : graph.Nodes)
    {
        ++kinds[node->Kind()];
        // The names come from the JSON and the links are resolved from them, so a name without a
        // node would leave fewer links than names.
        EXPECT_EQ(node->NextNodes.size(), node->NextNodeNames.size()) << node->Name;
    }
    int tasks = 0;
    for (const auto& [kind, count] : kinds)
    {
        // Dialogs count as 0, so the total holds playable tasks alone.
        tasks += kind == TaskConfigKind::DialogConfig ? 0 : count;
    }
    // Lower bounds, so the content can grow without an edit here.
    EXPECT_GE(tasks, 45);
    EXPECT_GE(kinds[TaskConfigKind::DialogConfig], 15);
    // Asked for one by one, since the total above could be reached with a whole kind missing.
    for (auto kind : {TaskConfigKind::AvailableTaskConfig, TaskConfigKind::DoItTaskConfig,
                      TaskConfigKind::DoItWithTaskConfig, TaskConfigKind::RemoveTaskConfig,
                      TaskConfigKind::AchievementTaskConfig, TaskConfigKind::UpgradeTaskConfig})
    {
        EXPECT_GT(kinds[kind], 0) << TaskConfigKindName(kind);
    }
    // Every house goes from ruins through its three grades.
    std::map<HouseId, std::set<int32_t>> grades;
    for (const auto& node : graph.Nodes)
    {
        if (const auto* upgrade = dynamic_cast<const UpgradeTaskConfig*>(node.get()))
        {
            grades[upgrade->HouseId].insert(upgrade->NextBuildingLevel);
        }
    }
    EXPECT_EQ(grades.size(), 5u);
    for (const auto& [house, set] : grades)
    {
        // The sets must be equal, so a house without grade 2 fails, and so does one with a task
        // for grade 0. Two tasks for the same grade would count once.
        EXPECT_EQ(set, (std::set<int32_t>{1, 2, 3})) << HouseIdToName(house);
    }
    int seeds = 0;
    for (const auto& node : graph.Nodes)
    {
        if (const auto* dialog = dynamic_cast<const DialogConfig*>(node.get()))
        {
            seeds += dialog->ActivateSeeds ? 1 : 0;
        }
    }
    EXPECT_EQ(seeds, 1);
    // A produce-with task for every workshop kind, and a dish fed to each character.
    std::set<ItemId> sources;
    std::set<ItemId> fed;
    int32_t buildSeconds = 0;
    for (const auto& node : graph.Nodes)
    {
        if (const auto* with = dynamic_cast<const DoItWithTaskConfig*>(node.get()))
        {
            sources.insert(with->FromResource);
            // A Pot task counts as feeding when it also takes the resources; one that leaves them
            // alone does not add its character.
            if (with->FromResource == ItemId::Pot && with->NeedToTakeResources)
            {
                fed.insert(with->CharacterId);
            }
        }
        if (const auto* upgrade = dynamic_cast<const UpgradeTaskConfig*>(node.get()))
        {
            buildSeconds += upgrade->BuildTimeSeconds;
        }
    }
    for (const auto& workshop : pack->Game.Workshops)
    {
        // A set holds a value once, so 1 means at least one task for this workshop, not exactly
        // one.
        EXPECT_EQ(sources.count(workshop.Id), 1u) << ItemIdToName(workshop.Id);
    }
    // Compared as a whole, so a character fed beyond these five fails the test just as a missing
    // one does.
    EXPECT_EQ(fed, (std::set<ItemId>{ItemId::Sheriff, ItemId::Dog, ItemId::Chicken, ItemId::Cow, ItemId::Cat}));
    // The limit is 6000 seconds, or 100 minutes, set against the sum of all upgrades as if they
    // were built one after another.
    EXPECT_GE(buildSeconds, 100 * 60) << "the houses alone take well over an hour and a half to build";
}

// The baseline for the table below: many cases there reuse these two nodes, so their problems come
// from what the case changes.
TEST(TaskGraphTest, ASoundSmallGraphHasNoProblems)
{
    EXPECT_TRUE(CheckGraph(Graph(Dialog + "," + Logs)).empty());
}

TEST(TaskGraphTest, EveryBrokenRuleIsOneProblemLine)
{
    struct Case
    {
        const char* What;
        std::string Json;
        const char* Expected;
    };
    // The numeric cases step outside a limit: grade 4 where 3 is the highest, six stars where 5
    // is, player level 0 and count 0 where 1 is the lowest. In the duplicate case the nodes are
    // Dialog 0, Logs 1 and Logs 2, so the message points to the first use at /Nodes/1. The last
    // two cases have no earlier node that gives the item or raises the player level, which is why
    // their messages end with level 0.
    const std::vector<Case> cases = {
        {"reserved name", Graph(Dialog + R"(,{"Kind":"AvailableTaskConfig","Name":"Logs","NextNodes":["Buildings"],"Record":{"Rewards":[]}},)"
                                         R"({"Kind":"AvailableTaskConfig","Name":"Buildings","Record":{"Rewards":[]}})"),
         "would overwrite the game's own saved record"},
        {"unsafe name", Graph(R"({"Kind":"DialogConfig","Name":"a/b","Record":{"IsFirstTask":true,"Rewards":[],"Phrases":[{"Line1Key":"D01_Welcome_1_1"}]}})"),
         "must be 1 to 64 letters"},
        {"duplicate name", Graph(Dialog + "," + Logs + "," + Logs), "is already used at /Nodes/1"},
        {"missing next", Graph(R"({"Kind":"DialogConfig","Name":"Hello","NextNodes":["Nope"],"Record":{"IsFirstTask":true,"Rewards":[],"Phrases":[{"Line1Key":"D01_Welcome_1_1"}]}})"),
         "next node \"Nope\" is not in the graph"},
        {"no first task", Graph(Logs), "no node is a first task"},
        {"unreachable", Graph(R"({"Kind":"DialogConfig","Name":"Hello","Record":{"IsFirstTask":true,"Rewards":[],"Phrases":[{"Line1Key":"D01_Welcome_1_1"}]}},)" + Logs),
         "can not be reached from a first task"},
        {"no phrases", Graph(R"({"Kind":"DialogConfig","Name":"Hello","Record":{"IsFirstTask":true,"Rewards":[]}})"),
         "a dialog needs at least one phrase"},
        {"missing dialog text", Graph(R"({"Kind":"DialogConfig","Name":"Hello","Record":{"IsFirstTask":true,"Rewards":[],"Phrases":[{"Line1Key":"NoSuchLine"}]}})"),
         "text \"Dialogs/NoSuchLine\" is not in"},
        {"missing task text", Graph(R"({"Kind":"AvailableTaskConfig","Name":"T","Record":{"IsFirstTask":true,"Rewards":[],"TextOfTask":{"String1Key":"Nope"}}})"),
         "text \"TaskTexts/Nope\" is not in"},
        {"grade", Graph(R"({"Kind":"UpgradeTaskConfig","Name":"U","Record":{"IsFirstTask":true,"Rewards":[],"HouseId":"Storage","NextBuildingLevel":4}})"),
         "grade must be 0 to 3"},
        {"stars", Graph(R"({"Kind":"UpgradeTaskConfig","Name":"U","Record":{"IsFirstTask":true,"Rewards":[],"HouseId":"Storage","NextBuildingLevel":1,"NextLevelStarsCount":6}})"),
         "stars must be 0 to 5"},
        {"player level", Graph(R"({"Kind":"AcheivementTaskConfig","Name":"A","Record":{"IsFirstTask":true,"Rewards":[],"RequiredLevel":0}})"),
         "player level must be 1 to"},
        {"item level", Graph(R"({"Kind":"AvailableTaskConfig","Name":"T","Record":{"IsFirstTask":true,"Rewards":[{"ItemId":"Log","Level":9}]}})"),
         "Log has levels 1 to 4, not 9"},
        {"count", Graph(R"({"Kind":"AvailableTaskConfig","Name":"T","Record":{"IsFirstTask":true,"Rewards":[{"ItemId":"Log","Count":0}]}})"),
         "count 0 must be 1 to 99"},
        {"nothing makes it", Graph(R"({"Kind":"AvailableTaskConfig","Name":"T","Record":{"IsFirstTask":true,"Rewards":[],"RequiredResources":[{"ItemId":"Tomato"}]}})"),
         "Tomato level 1 is required, but nothing the board, producers, chests, drops, recipes or earlier rewards give makes it by player level 0"},
        {"not yet at that level", Graph(R"({"Kind":"AvailableTaskConfig","Name":"T","Record":{"IsFirstTask":true,"Rewards":[],"RequiredResources":[{"ItemId":"MagicFlower","Level":1}]}})"),
         "MagicFlower level 1 is required, but nothing the board, producers, chests, drops, recipes or earlier rewards give makes it by player level 0"},
    };
    for (const auto& c : cases)
    {
        const auto lines = CheckGraph(c.Json);
        // Fatal because front() is called on the list below. It also ends the whole test, so the
        // cases after a silent one do not run.
        ASSERT_FALSE(lines.empty()) << c.What;
        bool found = false;
        for (const auto& line : lines)
        {
            // One fault can bring further lines with it, so the expected text may be in any of
            // them.
            found = found || line.find(c.Expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.What << ": " << lines.front();
        EXPECT_THAT(lines.front(), ::testing::StartsWith("tasks/Farm.json: ")) << c.What;
    }
}

TEST(TaskGraphTest, AnEarlierRewardMakesARequirementPlayable)
{
    // The table above rejects the same Tomato requirement. Here Gift comes first and rewards one,
    // so the checker counts it as available by the time Use is reached.
    const std::string json = Graph(
        R"({"Kind":"AvailableTaskConfig","Name":"Gift","NextNodes":["Use"],"Record":{"IsFirstTask":true,"Rewards":[{"ItemId":"Tomato"}]}},)"
        R"({"Kind":"AvailableTaskConfig","Name":"Use","Record":{"Rewards":[],"RequiredResources":[{"ItemId":"Tomato"}]}})");
    const auto lines = CheckGraph(json);
    EXPECT_TRUE(lines.empty()) << lines.front();
    // A row that opens at level 3 holds the flower: an achievement for level 3 first makes it playable.
    const std::string later = Graph(
        R"({"Kind":"AcheivementTaskConfig","Name":"Reach3","NextNodes":["Use"],"Record":{"IsFirstTask":true,"Rewards":[],"RequiredLevel":3}},)"
        R"({"Kind":"AvailableTaskConfig","Name":"Use","Record":{"Rewards":[],"RequiredResources":[{"ItemId":"MagicFlower"}]}})");
    const auto laterLines = CheckGraph(later);
    EXPECT_TRUE(laterLines.empty()) << laterLines.front();
}

TEST(TaskGraphTest, UnknownKindsAndMembersAreReportedWithTheirPlace)
{
    // Nodes count from 0: Dialog is 0, Logs is 1, the unknown kind is 2 and the node with the
    // extra member is 3. Both are reported in one pass, so an unknown kind must not stop the
    // reading of later nodes.
    const auto lines = CheckGraph(Graph(Dialog + "," + Logs +
                                        R"(,{"Kind":"WishTask","Name":"W","Record":{}},{"Kind":"AvailableTaskConfig","Name":"X","Record":{"Rewards":[],"Colour":1}})"));
    // Joined into one text so that the checks do not depend on the order of the lines or on how
    // many there are.
    std::string all;
    for (const auto& line : lines)
    {
        all += line + "\n";
    }
    EXPECT_THAT(all, HasSubstr("/Nodes/2/Kind: unknown node kind \"WishTask\""));
    EXPECT_THAT(all, HasSubstr("/Nodes/3/Record/Colour"));
}

} // namespace
