/*
 * Turns JSON content into linked task records and fills the pack's task graphs and tutorial
 * settings. Load walks the scenes already in the pack, so the levels must be read before it runs.
 * ReadGraph works in two passes: it builds the records first and links them by name afterwards.
 * ReadRecord picks the concrete type from the node's kind and combines shared section readers with
 * the fields of that type. One JsonReadContext per file carries the file name, the problem list
 * and the pack's sprite and text key collections through the readers.
 */
#include "Config/TaskGraphLoader.h"

#include "Config/AchievementTaskConfig.h"
#include "Config/AvailableTaskConfig.h"
#include "Config/ContentJsonFile.h"
#include "Config/ContentPack.h"
#include "Config/CookTutorialTaskConfig.h"
#include "Config/DialogConfig.h"
#include "Config/DoItTaskConfig.h"
#include "Config/DoItWithTaskConfig.h"
#include "Config/JsonObjectReader.h"
#include "Config/RemoveTaskConfig.h"
#include "Config/StorageTutorialTaskConfig.h"
#include "Config/UpgradeTaskConfig.h"

#include <array>
#include <map>
#include <utility>

namespace Hearthly::Merge::Config
{

namespace
{

using Reader = JsonObjectReader;

// An enumeration written by its enumerator name.
template <typename T, std::size_t N>
void EnumByName(Reader& r, std::string_view name, T& out, const std::array<std::pair<std::string_view, T>, N>& names,
                const char* what)
{
    // An absent member is not a problem here: out keeps the value it had, which is the default of
    // the record being filled.
    if (!r.Has(name))
    {
        return;
    }
    std::string text;
    r.String(name, text);
    for (const auto& [n, value] : names)
    {
        if (n == text)
        {
            out = value;
            return;
        }
    }
    // Lists the accepted names in table order for the message; for the sides this gives "Left",
    // "Right". out stays unchanged on this path.
    std::string expected;
    for (const auto& [n, value] : names)
    {
        expected += (expected.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    }
    r.Context().Problem(r.MemberPointer(name), "unknown " + std::string(what) + " \"" + text + "\" (expected " +
                                                   expected + ")");
}

// In these tables the array size must match the number of entries. A size that is too large still
// compiles and leaves a trailing entry with an empty name, which an empty text would then match.
// The order of entries matters only for the problem message.
constexpr std::array<std::pair<std::string_view, TutorialActions>, 4> ActionNames{{
    {"DoubleTap", TutorialActions::DoubleTap}, {"Merge", TutorialActions::Merge},
    {"SingleTap", TutorialActions::SingleTap}, {"None", TutorialActions::None}}};
constexpr std::array<std::pair<std::string_view, TutorialTaskInfoTypes>, 3> InfoNames{{
    {"None", TutorialTaskInfoTypes::None}, {"ShowTask", TutorialTaskInfoTypes::ShowTask},
    {"ShowInfo", TutorialTaskInfoTypes::ShowInfo}}};
constexpr std::array<std::pair<std::string_view, RemoveType>, 6> RemoveNames{{
    {"Sale", RemoveType::Sale}, {"Trash", RemoveType::Trash}, {"Unpack", RemoveType::Unpack},
    {"Profile", RemoveType::Profile}, {"MoveToStorage", RemoveType::MoveToStorage},
    {"MoveFromStorage", RemoveType::MoveFromStorage}}};
constexpr std::array<std::pair<std::string_view, CharacterId>, 5> CharacterNames{{
    {"Sheriff", CharacterId::Sheriff}, {"Dog", CharacterId::Dog}, {"Chicken", CharacterId::Chicken},
    {"Cow", CharacterId::Cow}, {"Cat", CharacterId::Cat}}};
constexpr std::array<std::pair<std::string_view, CharacterEmotions>, 1> EmotionNames{{{"Idle", CharacterEmotions::Idle}}};
constexpr std::array<std::pair<std::string_view, CharacterPositions>, 2> PositionNames{{
    {"Left", CharacterPositions::Left}, {"Right", CharacterPositions::Right}}};

// Shared by rewards and required resources. Count and Level may be left out and then keep the
// defaults of TaskResource, so an entry with only an ItemId means one item of level 1.
void ReadResource(Reader& r, TaskResource& resource)
{
    r.Kind("ItemId", resource.ItemId);
    r.Int("Count", resource.Count, false);
    r.Int("Level", resource.Level, false);
}

void ReadTutorial(Reader& r, TutorialSection& t)
{
    EnumByName(r, "TutorialAction", t.TutorialAction, ActionNames, "tutorial action");
    EnumByName(r, "TaskInfoType", t.TaskInfoType, InfoNames, "task info type");
    r.Bool("ShowExecuteArrow", t.ShowExecuteArrow, false);
    r.Bool("ShowTakeRewardsArrow", t.ShowTakeRewardsArrow, false);
    r.Bool("ShowTasksButtonArrow", t.ShowTasksButtonArrow, false);
    r.Bool("DontSelect", t.DontSelect, false);
    r.Bool("DontHideItems", t.DontHideItems, false);
    r.Bool("DontSendToStorage", t.DontSendToStorage, false);
    r.List<ItemElement>("TutorialElements", t.TutorialElements, [](Reader& e, ItemElement& element) {
        e.Kind("ItemId", element.ItemId);
        e.Int("Level", element.Level, false);
        e.Bool("DontShowPanel", element.DontShowPanel, false);
    }, false);
    r.Bool("DontShowPanelForAllElements", t.DontShowPanelForAllElements, false);
    r.Bool("BlockUi", t.BlockUi, false);
}

// Reads the members that every kind of record shares, so each branch of ReadRecord calls it before
// reading its own. Name and NextNodes are not read here: they sit on the node around the record,
// and ReadGraph fills them in.
void ReadBase(Reader& r, TaskConfig& c)
{
    r.Bool("AutoComplete", c.AutoComplete, false);
    r.Bool("IsFirstTask", c.IsFirstTask, false);
    r.Bool("IsLastTask", c.IsLastTask, false);
    r.Int("NextSceneIndex", c.NextSceneIndex, false);
    r.Bool("IsTutorial", c.IsTutorial, false);
    r.Object("Tutorial", [&c](Reader& t) { ReadTutorial(t, c.Tutorial); }, false);
    r.String("TaskName", c.TaskName, false);
    r.Kind("CharacterId", c.CharacterId, false);
    r.Object("TextOfTask", [&c](Reader& t) {
        auto& text = c.TextOfTask;
        t.String("String1Key", text.String1Key, false);
        t.String("String1", text.String1, false);
        t.String("String2Key", text.String2Key, false);
        t.String("String2", text.String2, false);
        t.String("String3Key", text.String3Key, false);
        t.String("String3", text.String3, false);
    }, false);
    r.List<TaskResource>("Rewards", c.Rewards, ReadResource);
}

void ReadRequired(Reader& r, RequiredResourcesTaskConfig& c)
{
    r.Bool("TakeResources", c.TakeResources, false);
    r.List<TaskResource>("RequiredResources", c.RequiredResources, ReadResource, false);
}

// Expects r to stand on the "Record" object, not on the node. A new kind needs its own branch
// here, because a kind that no branch handles yields nullptr and ReadGraph then drops the node.
std::shared_ptr<TaskConfig> ReadRecord(TaskConfigKind kind, Reader& r)
{
    switch (kind)
    {
    case TaskConfigKind::AvailableTaskConfig:
    case TaskConfigKind::DoItTaskConfig:
    case TaskConfigKind::StorageTutorialTaskConfig:
    case TaskConfigKind::CookTutorialTaskConfig:
    {
        // These four kinds add no members of their own to the JSON, so only the created type
        // differs and one base pointer serves for reading all of them.
        std::shared_ptr<RequiredResourcesTaskConfig> c;
        if (kind == TaskConfigKind::AvailableTaskConfig)
            c = std::make_shared<AvailableTaskConfig>();
        else if (kind == TaskConfigKind::DoItTaskConfig)
            c = std::make_shared<DoItTaskConfig>();
        else if (kind == TaskConfigKind::StorageTutorialTaskConfig)
            c = std::make_shared<StorageTutorialTaskConfig>();
        else
            c = std::make_shared<CookTutorialTaskConfig>();
        ReadBase(r, *c);
        ReadRequired(r, *c);
        return c;
    }
    case TaskConfigKind::RemoveTaskConfig:
    {
        auto c = std::make_shared<RemoveTaskConfig>();
        ReadBase(r, *c);
        ReadRequired(r, *c);
        EnumByName(r, "RemoveType", c->RemoveType, RemoveNames, "remove type");
        return c;
    }
    case TaskConfigKind::UpgradeTaskConfig:
    {
        auto c = std::make_shared<UpgradeTaskConfig>();
        ReadBase(r, *c);
        ReadRequired(r, *c);
        r.House("HouseId", c->HouseId);
        r.Int("MinimumPlayerLevel", c->MinimumPlayerLevel, false);
        r.Int("NextBuildingLevel", c->NextBuildingLevel);
        r.Int("NextLevelStarsCount", c->NextLevelStarsCount, false);
        r.Int("BuildTimeSeconds", c->BuildTimeSeconds, false);
        return c;
    }
    case TaskConfigKind::AchievementTaskConfig:
    {
        auto c = std::make_shared<AchievementTaskConfig>();
        ReadBase(r, *c);
        r.Int("RequiredLevel", c->RequiredLevel);
        return c;
    }
    case TaskConfigKind::DoItWithTaskConfig:
    {
        auto c = std::make_shared<DoItWithTaskConfig>();
        ReadBase(r, *c);
        r.Kind("FromResource", c->FromResource);
        r.Int("FromResourceLevel", c->FromResourceLevel, false);
        r.Kind("RequiredResourceId", c->RequiredResourceId);
        r.Int("RequiredResourceLevel", c->RequiredResourceLevel, false);
        r.Int("RequiredResourcesCount", c->RequiredResourcesCount, false);
        r.Bool("NeedToTakeResources", c->NeedToTakeResources, false);
        return c;
    }
    case TaskConfigKind::DialogConfig:
    {
        auto c = std::make_shared<DialogConfig>();
        ReadBase(r, *c);
        r.Bool("ActivateSeeds", c->ActivateSeeds, false);
        r.Int("DialogueNum", c->DialogueNum, false);
        r.String("DialogueName", c->DialogueName, false);
        // Phrases keep their order in the file. CharacterId is looked up in CharacterNames here,
        // while the record's own CharacterId in ReadBase is read as a kind.
        r.List<DialogPhrase>("Phrases", c->Phrases, [](Reader& p, DialogPhrase& phrase) {
            EnumByName(p, "CharacterId", phrase.CharacterId, CharacterNames, "character");
            EnumByName(p, "Emotion", phrase.Emotion, EmotionNames, "emotion");
            EnumByName(p, "Position", phrase.Position, PositionNames, "side");
            p.String("Line1Key", phrase.Line1Key);
            p.String("Line1", phrase.Line1, false);
            p.String("Line2Key", phrase.Line2Key, false);
            p.String("Line2", phrase.Line2, false);
        }, false);
        return c;
    }
    }
    return nullptr;
}

} // namespace

// The scene name goes into the path unchanged: "Farm" gives "tasks/Farm.json". The folder is a
// string_view, so it has to become a std::string before it can be joined with +.
std::string TaskGraphLoader::GraphFile(const std::string& scene)
{
    return std::string(TasksFolder) + "/" + scene + ".json";
}

// Returns whatever could be read, down to a graph without nodes, and leaves it to the caller to
// compare Scene with the expected name.
TaskGraphConfig TaskGraphLoader::ReadGraph(const nlohmann::json& json, JsonReadContext& context)
{
    TaskGraphConfig graph;
    graph.File = context.File;
    Reader root(context, json, "");
    if (!root.IsObject())
    {
        context.Problem("", "expected an object with \"Scene\" and \"Nodes\"");
        return graph;
    }
    root.String("Scene", graph.Scene);
    std::vector<std::vector<std::string>> nextNames;
    const nlohmann::json* nodes = root.Array("Nodes", true);
    if (nodes == nullptr)
    {
        return graph;
    }
    for (std::size_t i = 0; i < nodes->size(); ++i)
    {
        // The pointer uses the index in the file. Skipped nodes make this differ from the index in
        // graph.Nodes: if the second of three nodes is dropped, "/Nodes/2" ends up as Nodes[1].
        Reader node(context, (*nodes)[i], "/Nodes/" + std::to_string(i));
        if (!node.IsObject())
        {
            context.Problem(node.Pointer(), "expected a node object");
            continue;
        }
        std::string kindName;
        std::string name;
        node.String("Kind", kindName);
        node.String("Name", name);
        std::vector<std::string> next;
        if (const nlohmann::json* list = node.Array("NextNodes", false))
        {
            for (std::size_t k = 0; k < list->size(); ++k)
            {
                if ((*list)[k].is_string())
                {
                    next.push_back((*list)[k].get<std::string>());
                }
                else
                {
                    // Only the bad entry is dropped; the names around it are kept in order.
                    context.Problem(node.MemberPointer("NextNodes") + "/" + std::to_string(k), "expected a node name");
                }
            }
        }
        // The kind has to be known before "Record" is read, since it decides which type is created
        // and which members are expected.
        auto kind = TryParseTaskConfigKind(kindName);
        if (!kind)
        {
            // A missing "Kind" also ends up here with an empty name, but there is no unknown name
            // to report then.
            if (node.Has("Kind"))
            {
                context.Problem(node.MemberPointer("Kind"), "unknown node kind \"" + kindName + "\"");
            }
            node.Member("Record", false);
            continue;
        }
        std::shared_ptr<TaskConfig> record;
        node.Object("Record", [&](Reader& r) { record = ReadRecord(*kind, r); });
        // record is still null if the callback did not run, for example when the node has no
        // "Record" object. Such a node gets no entry in the graph, so links to its name stay
        // unresolved.
        if (record == nullptr)
        {
            continue;
        }
        record->Name = name;
        record->NextNodeNames = next;
        graph.Nodes.push_back(record);
    }
    // Links by name; an unknown name stays in NextNodeNames only.
    std::map<std::string, TaskConfig*> byName;
    // Linking waits until all nodes are read because a node may name one that comes later in the
    // file. emplace keeps the first entry for a duplicate name, the same record that
    // TaskGraphConfig::Find returns.
    for (const auto& node : graph.Nodes)
    {
        byName.emplace(node->Name, node.get());
    }
    for (const auto& node : graph.Nodes)
    {
        for (const auto& name : node->NextNodeNames)
        {
            if (auto it = byName.find(name); it != byName.end())
            {
                // The link is a plain pointer that owns nothing, so nodes may link in a circle
                // without keeping each other alive. It stays valid when the graph is moved,
                // because the records live on the heap behind the shared pointers in Nodes.
                // Unresolved names are skipped, so NextNodes can be shorter than NextNodeNames and
                // the two must not be matched by index.
                node->NextNodes.push_back(it->second);
            }
        }
    }
    return graph;
}

// Graphs are appended in scene order without clearing the pack first, so a second call on the same
// pack would add them again.
void TaskGraphLoader::Load(ContentPack& pack, std::vector<std::string>& lines)
{
    ContentProblems problems(lines);
    for (const auto& scene : pack.Levels.Scenes)
    {
        if (scene.Name.empty())
        {
            continue;
        }
        const std::string file = GraphFile(scene.Name);
        // A scene without a graph simply has no tasks (small test and level packs).
        std::error_code exists;
        // The overload with an error code does not throw; if the lookup fails it returns false and
        // the scene counts as having no graph.
        if (!std::filesystem::exists(pack.Directory() / file, exists))
        {
            continue;
        }
        auto json = ContentJsonFile::ReadJson(pack.Directory(), file, problems);
        if (!json)
        {
            // The file is there but gave no JSON. Marking it keeps this case apart from a scene
            // that has no file, and the remaining scenes are still read.
            pack.MarkUnreadable(file);
            continue;
        }
        JsonReadContext context{file, problems, pack.SpriteReferences, pack.TextKeyReferences};
        TaskGraphConfig graph = ReadGraph(*json, context);
        // A file whose root is not an object also reaches this check with an empty Scene, so it
        // gets this line in addition to the one from ReadGraph.
        if (graph.Scene != scene.Name)
        {
            problems.Add(file, "/Scene", "names scene \"" + graph.Scene + "\", expected \"" + scene.Name + "\"");
        }
        // The scene list wins over the file, so the graph is filed under the scene it was loaded
        // for even after a mismatch.
        graph.Scene = scene.Name;
        pack.TaskGraphs.push_back(std::move(graph));
    }
    const std::string tutorialFile(TutorialFile);
    std::error_code exists;
    if (!std::filesystem::exists(pack.Directory() / tutorialFile, exists))
    {
        return;
    }
    auto json = ContentJsonFile::ReadJson(pack.Directory(), tutorialFile, problems);
    if (!json)
    {
        pack.MarkUnreadable(tutorialFile);
        return;
    }
    JsonReadContext context{tutorialFile, problems, pack.SpriteReferences, pack.TextKeyReferences};
    Reader r(context, *json, "");
    if (!r.IsObject())
    {
        return;
    }
    auto& tutorial = pack.Tutorial;
    // Stays empty when no colour was read, and the tutorial then keeps its default colour.
    std::optional<SpriteColor> color;
    r.Color("_inactiveElementColor", color);
    if (color)
    {
        // Scales channels from 0..255 to 0..1: 255 becomes 1.0 and 51 becomes 0.2. The float
        // divisor keeps the fraction that an integer division would cut to 0.
        tutorial._inactiveElementColor = {color->R / 255.0f, color->G / 255.0f, color->B / 255.0f, color->A / 255.0f};
    }
    r.Float("_handMovingSpeed", tutorial._handMovingSpeed, false);
    r.Float("HandSpeedForStorageTutorial", tutorial.HandSpeedForStorageTutorial, false);
    r.Vector3("ButtonStoragePosition", tutorial.ButtonStoragePosition, false);
}

} // namespace Hearthly::Merge::Config
