/*
 * Pins down how a CellItem keeps its ordered list of attributes, and what making, converting,
 * removing and copying them does to the order, the level, the parent links and the change events.
 * Tests that need an empty item start from Bare and add attributes by hand; those that need a
 * standard one use the factory or World.Place. CountStateChanges is called after the set-up, so
 * its two counters show the step under test alone. Order matters because a remade attribute moves
 * to the end and GetAttribute returns the first match.
 */
#include "GameModel/CellItem.h"

#include "GameModel/CellLocker.h"
#include "GameModel/Chest.h"
#include "GameModel/Draggable.h"
#include "GameModel/Mergable.h"
#include "GameModel/PotAttribute.h"
#include "GameModel/Workshop.h"
#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{

class CellItemTest : public GameModelFixture
{
protected:
    // A bare item of a kind, no attributes.
    std::shared_ptr<CellItem> Bare(ItemId id)
    {
        // Init adds MergableProduct for a product kind such as Corn, so the result is empty for
        // kinds like Log but not for products.
        auto item = World.Factories.CellItems.Create();
        item->Init(id);
        return item;
    }

    // Counts the item's and the grid's StateChanged from now on.
    void CountStateChanges(const std::shared_ptr<CellItem>& item)
    {
        // Both counters belong to the fixture and are not reset here, so a second call in one test
        // would add to the same totals.
        _connections += item->StateChanged().Subscribe([this](const std::shared_ptr<ICellItem>&) { ++ItemChanges; });
        _connections += World.Board.StateChanged().Subscribe([this] { ++GridChanges; });
    }

    int ItemChanges = 0;
    int GridChanges = 0;

private:
    Hearthly::Platform::Subscriptions _connections;
};

// Name is both the attribute name expected in the list and the suffix of the test, so it must be
// unique in the table and valid in a test name.
struct MakeCase
{
    std::string Name;
    std::function<void(CellItem&)> Make;
};

class CellItemMakeTest : public CellItemTest, public ::testing::WithParamInterface<MakeCase>
{
};

} // namespace

// Makes the attribute twice with a Draggable in between. For Mergable the list goes from Mergable,
// Draggable to Draggable, Mergable: the old one is removed and the new one is added at the end.
// One remake must raise each StateChanged once, even though this item was never placed on the
// board.
TEST_P(CellItemMakeTest, RemakingAnAttributeLeavesOneAtTheEndAndTellsItemAndGrid)
{
    const auto& make = GetParam();
    auto item = Bare(ItemId::Log);
    make.Make(*item);
    item->MakeDraggable();
    // Without the attribute in front at this point, finding it at the back later would not show
    // that it had moved.
    ASSERT_EQ(AttributeNames(*item).front(), make.Name);

    CountStateChanges(item);
    make.Make(*item);

    auto names = AttributeNames(*item);
    EXPECT_EQ(std::count(names.begin(), names.end(), make.Name), 1);
    EXPECT_EQ(names.back(), make.Name);
    EXPECT_EQ(ItemChanges, 1);
    EXPECT_EQ(GridChanges, 1) << "the removal tells the grid";
}

// MakeProducible is listed under Workshop because that is the attribute it adds. MakeCharacter and
// MakeCellLocker are left to the next test, since they do not raise the item's StateChanged.
INSTANTIATE_TEST_SUITE_P(
    EveryMakeOperation, CellItemMakeTest,
    ::testing::Values(MakeCase{"StorehouseItem", [](CellItem& i) { i.MakeStorehouseItem(); }},
                      MakeCase{"Mergable", [](CellItem& i) { i.MakeMergable(); }},
                      MakeCase{"PotAttribute", [](CellItem& i) { i.MakePot(); }},
                      MakeCase{"MergableProduct", [](CellItem& i) { i.MakeMergableProduct(); }},
                      MakeCase{"Destroyable", [](CellItem& i) { i.MakeDestroyable(); }},
                      MakeCase{"CollectableResource", [](CellItem& i) { i.MakeCollectableResource(); }},
                      MakeCase{"Workshop", [](CellItem& i) { i.MakeProducible(); }}),
    [](const auto& info) { return info.param.Name; });

TEST_F(CellItemTest, CharacterAndCellLockerAreMadeWithoutStateChangedAndKnowTheirItem)
{
    auto item = Bare(ItemId::LockedCellMarker);
    CountStateChanges(item);
    auto character = item->MakeCharacter();
    auto locker = item->MakeCellLocker();
    item->MakeCellLocker();

    EXPECT_EQ(ItemChanges, 0);
    EXPECT_THAT(AttributeNames(*item), ElementsAre("Character", "CellLocker"));
    EXPECT_EQ(character->ParentCellItem(), item.get());
    EXPECT_EQ(item->GetAttribute<ICellLocker>()->ParentCellItem(), item.get());
    // The test still holds the first locker, so the new one cannot reuse its address and the
    // comparison is meaningful.
    EXPECT_NE(item->GetAttribute<ICellLocker>(), locker) << "re-making replaces the locker";
}

// The conversion works on the same item: it changes the Id, removes Mergable and adds Workshop at
// the end, while Draggable and StorehouseItem keep their order.
TEST_F(CellItemTest, ConvertToWorkshopChangesTheKindDropsTheMergableAndKeepsTheRest)
{
    auto log = World.Factories.CellItems.CreateCellItem(ItemId::Log, 5);
    ASSERT_THAT(AttributeNames(*log), ElementsAre("Mergable", "Draggable", "StorehouseItem"));

    auto workshop = log->ConvertToWorkshop();

    EXPECT_EQ(log->Id(), ItemId::LogClearingWorkshop);
    EXPECT_THAT(AttributeNames(*log), ElementsAre("Draggable", "StorehouseItem", "Workshop"));
    EXPECT_EQ(log->GetAttribute<IWorkshop>(), workshop);
    EXPECT_EQ(workshop->ParentCellItem(), log.get());
    // Converting does not start production; the workshop stays Ready until StartProducing is
    // called.
    EXPECT_EQ(workshop->State(), WorkshopStates::Ready) << "the caller starts it";
}

// PlankWorkshop is the fallback for kinds without a mapping of their own, such as Coin, and
// TomatoPlant and TomatoWorkshop end there too. Other workshop kinds in the table, such as
// AppleWorkshop, map to themselves, so asking again for a converted item changes nothing.
TEST(CellItemWorkshopKindTest, KindsMapToTheirWorkshop)
{
    const std::vector<std::pair<ItemId, ItemId>> cases = {
        {ItemId::Log, ItemId::LogClearingWorkshop},        {ItemId::Stone, ItemId::Cement1Workshop},
        {ItemId::Clay, ItemId::Brick1Workshop},            {ItemId::AppleTree, ItemId::AppleWorkshop},
        {ItemId::CornPlant, ItemId::CornWorkshop},         {ItemId::WheatPlant, ItemId::WheatWorkshop},
        {ItemId::WoodPlank, ItemId::PlankPaintingWorkshop}, {ItemId::Brick1, ItemId::Brick2Workshop},
        {ItemId::Cement1, ItemId::Cement2Workshop},        {ItemId::Brick2, ItemId::Brick3Workshop},
        {ItemId::Cement2, ItemId::Cement3Workshop},        {ItemId::Cement3Workshop, ItemId::Cement3Workshop},
        {ItemId::AppleWorkshop, ItemId::AppleWorkshop},    {ItemId::LogClearingWorkshop, ItemId::LogClearingWorkshop},
        {ItemId::TomatoPlant, ItemId::PlankWorkshop},      {ItemId::TomatoWorkshop, ItemId::PlankWorkshop},
        {ItemId::PlankWorkshop, ItemId::PlankWorkshop},    {ItemId::Coin, ItemId::PlankWorkshop},
    };
    for (const auto& [from, to] : cases)
    {
        EXPECT_EQ(CellItem::WorkshopKindFor(from), to) << ItemIdToName(from);
    }
}

TEST_F(CellItemTest, CorrectLevelCapsAtTheLevelCountOfSpritesThenChestGrades)
{
    struct Case
    {
        ItemId Id;
        int32_t Level;
        int32_t Expected;
    };
    // Just the upper end is limited. Log has 5 levels, so 9 becomes 5 and 3 stays; ChestWood has 2
    // grades, so 7 becomes 2. Levels of 0 and -2 come back as they are, so a caller that needs at
    // least 1 must see to it.
    const Case cases[] = {
        {ItemId::Log, 9, 5},       {ItemId::Log, 3, 3},      {ItemId::Log, 0, 0}, {ItemId::Log, -2, -2},
        {ItemId::ChestWood, 7, 2}, {ItemId::ChestWood, 1, 1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Bare(c.Id)->CorrectLevel(c.Level), c.Expected) << ItemIdToName(c.Id) << " " << c.Level;
    }
    // An empty log shows that a cap was found for both kinds, as a missing one is reported as an
    // error.
    EXPECT_TRUE(World.Log.Errors().empty());
}

TEST_F(CellItemTest, CorrectLevelWithoutLevelConfigurationLogsAndKeepsTheLevel)
{
    // With no cap to apply, the level comes back unchanged; the error is the one sign that nothing
    // was checked.
    EXPECT_EQ(Bare(ItemId::Fish)->CorrectLevel(4), 4);
    EXPECT_THAT(World.Log.Errors(), ElementsAre("Unable to correct level 4 for item with id Fish"));
}

TEST_F(CellItemTest, SetLevelIsCorrectedButZeroIsStored)
{
    auto log = Bare(ItemId::Log);
    auto mergable = log->MakeMergable();
    // A new mergable starts at level 1.
    EXPECT_EQ(mergable->Level(), 1);
    mergable->SetLevel(9);
    EXPECT_EQ(mergable->Level(), 5);
    // SetLevel uses the same correction as CorrectLevel, which has no lower limit, so 0 is kept
    // and not raised to 1.
    mergable->SetLevel(0);
    EXPECT_EQ(mergable->Level(), 0);
}

TEST_F(CellItemTest, LevelUpAddsOneWithoutCheckAndRaisesLevelUpped)
{
    auto log = Bare(ItemId::Log);
    auto mergable = log->MakeMergable();
    // 5 is the cap for Log, so the LevelUp below goes past it to 6. Whoever calls LevelUp must
    // first check that a next level exists.
    mergable->SetLevel(5);
    int raised = 0;
    auto connection = mergable->LevelUpped().Subscribe([&](IMergable& m) {
        ++raised;
        // The level is already raised when the handlers run, so they read the new value.
        EXPECT_EQ(m.Level(), 6);
    });
    mergable->LevelUp();
    EXPECT_EQ(raised, 1);
    connection.Disconnect();
}

// Levels count just when both items have one, so a Log of level 4 equals a bare Log. Equality is
// therefore not transitive: logs of level 2 and 3 both equal the bare one but not each other. Do
// not use it as a key for grouping.
TEST_F(CellItemTest, IsEqualToComparesKindsThenLevelsWhenBothHaveThem)
{
    auto& items = World.Factories.CellItems;
    auto bareLog = Bare(ItemId::Log);
    struct Case
    {
        std::shared_ptr<ICellItem> A;
        std::shared_ptr<ICellItem> B;
        bool Expected;
    };
    const Case cases[] = {
        {items.CreateCellItem(ItemId::Log, 2), items.CreateCellItem(ItemId::Log, 3), false},
        {items.CreateCellItem(ItemId::Log, 2), items.CreateCellItem(ItemId::Log, 2), true},
        {items.CreateCellItem(ItemId::Log, 2), items.CreateCellItem(ItemId::Stone, 2), false},
        {items.CreateCellItem(ItemId::Apple, 1), items.CreateCellItem(ItemId::Apple, 1), true},
        {items.CreateCellItem(ItemId::Log, 4), bareLog, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.A->IsEqualTo(*c.B), c.Expected) << ItemIdToName(c.A->Id()) << " / " << ItemIdToName(c.B->Id());
        // The result must not depend on which of the two items is asked.
        EXPECT_EQ(c.B->IsEqualTo(*c.A), c.Expected);
    }
}

TEST_F(CellItemTest, ConvertToChestAddsAChestBeforeTheStorehouseAndKeepsAnExistingOne)
{
    auto chest = Bare(ItemId::ChestWood);
    chest->MakeMergable();
    // The storehouse attribute is made before Draggable here, so the expected list shows that the
    // conversion moves it behind the new Chest.
    chest->MakeStorehouseItem();
    chest->MakeDraggable();

    auto first = chest->ConvertToChest();
    EXPECT_THAT(AttributeNames(*chest), ElementsAre("Mergable", "Draggable", "Chest", "StorehouseItem"));
    EXPECT_EQ(first->ParentCellItem(), chest.get());

    // A second conversion does not replace the Chest but adds another behind it. GetAttribute
    // still finds the first, so its progress stays the one in use.
    chest->ConvertToChest();
    EXPECT_THAT(AttributeNames(*chest), ElementsAre("Mergable", "Draggable", "Chest", "Chest", "StorehouseItem"));
    EXPECT_EQ(chest->GetAttribute<Chest>(), first) << "the first chest stays first";
}

// Everything the item had is dropped, the level included: the Log of level 4 comes out at level 1,
// without its StorehouseItem and Destroyable.
TEST_F(CellItemTest, ConvertToMergableStartsAfreshWithMergableAndDraggable)
{
    auto item = World.Factories.CellItems.CreateCellItem(ItemId::Log, 4);
    item->MakeDestroyable();
    item->ConvertToMergable();
    EXPECT_THAT(AttributeNames(*item), ElementsAre("Mergable", "Draggable"));
    EXPECT_EQ(item->GetAttribute<IMergable>()->Level(), 1);
}

// The item starts with Mergable, Chest, Draggable, StorehouseItem and Destroyable. Both Chest and
// Destroyable go, and a single Workshop is added at the end.
TEST_F(CellItemTest, MakeProducibleReplacesEveryProducer)
{
    auto item = World.Factories.CellItems.CreateCellItem(ItemId::ChestWood, 1);
    item->MakeDestroyable();
    item->MakeProducible();
    EXPECT_THAT(AttributeNames(*item), ElementsAre("Mergable", "Draggable", "StorehouseItem", "Workshop"));
}

TEST_F(CellItemTest, RemoveAttributeRemovesEveryOneOfTheTypeAndTellsTheGrid)
{
    auto chest = World.Factories.CellItems.CreateCellItem(ItemId::ChestWood, 1);
    // Gives the item a second Chest, so that one RemoveAttribute call has two to remove and still
    // tells the grid just once.
    chest->ConvertToChest();
    CountStateChanges(chest);
    chest->RemoveAttribute<Chest>();
    EXPECT_THAT(AttributeNames(*chest), ElementsAre("Mergable", "Draggable", "StorehouseItem"));
    EXPECT_EQ(GridChanges, 1);
    chest->RemoveAttribute<Chest>();
    EXPECT_EQ(GridChanges, 2) << "the grid is told even when nothing was removed";
}

TEST_F(CellItemTest, RemovedWorkshopIsDisposedSoItsCountDownStops)
{
    World.AddCells(2, 1);
    auto item = World.Place({0, 0}, ItemId::Log, 5);
    // This pointer keeps the workshop alive after the item lets go of it, so the test can still
    // ask whether it was disposed.
    auto workshop = item->ConvertToWorkshop();
    workshop->StartProducing();
    ASSERT_TRUE(workshop->IsProducing());

    item->ConvertToMergable();

    EXPECT_TRUE(workshop->IsDisposed());
    int ticks = 0;
    // Subscribed after the removal, so the count covers just what a countdown left running would
    // raise while the loop advances.
    auto connection = workshop->StateChanged().Subscribe([&] { ++ticks; });
    World.Loop.AdvanceBy(5000);
    EXPECT_EQ(ticks, 0);
    connection.Disconnect();
}

// Init by Id adds an attribute for products alone; other recipes need MakeAttributes or
// CreateCellItem.
TEST_F(CellItemTest, InitFromIdGivesProductsTheirProductAttributeOnly)
{
    EXPECT_THAT(AttributeNames(*Bare(ItemId::Corn)), ElementsAre("MergableProduct"));
    EXPECT_TRUE(Bare(ItemId::Log)->Attributes().empty());
}

// Init from another item makes new attributes for those it finds and puts them in a fixed order.
// The source has StorehouseItem, Mergable, Draggable, PotAttribute; the copy has Draggable,
// Mergable, PotAttribute, StorehouseItem.
TEST_F(CellItemTest, InitFromOtherCopiesThePresenceOfAttributesInItsOwnOrder)
{
    auto source = Bare(ItemId::Log);
    source->MakeStorehouseItem();
    source->MakeMergable()->SetLevel(4);
    source->MakeDraggable();
    source->MakePot();
    // Saved and merged items know their level: the copy takes it as it is, even past the cap.
    std::dynamic_pointer_cast<Mergable>(source->GetAttribute<IMergable>())->SetLevelDirectly(9);
    // Taken before the copy, to show afterwards that Init did not move or remove anything in the
    // source.
    const auto sourceNames = AttributeNames(*source);

    auto copy = World.Factories.CellItems.Create();
    copy->Init(*source);

    EXPECT_EQ(copy->Id(), ItemId::Log);
    EXPECT_THAT(AttributeNames(*copy), ElementsAre("Draggable", "Mergable", "PotAttribute", "StorehouseItem"));
    // SetLevel would have cut 9 down to 5, so a 9 here shows that the copy skips the correction.
    EXPECT_EQ(copy->GetAttribute<IMergable>()->Level(), 9);
    EXPECT_THAT(AttributeNames(*source), ElementsAreArray(sourceNames)) << "the source is left unchanged";
    // The attribute belongs to the copy and points back to it; one shared with the source would
    // still name the source as its parent.
    EXPECT_EQ(copy->GetAttribute<PotAttribute>()->ParentCellItem(), copy.get());
}

// The copy has a Chest or a Workshop of its own that starts from zero: a drop step of 2 and a
// production count of 2 both read 0 in it. Code that must keep such progress has to carry it over
// separately.
TEST_F(CellItemTest, InitFromOtherRebuildsChestsAndWorkshopsWithoutTheirState)
{
    World.AddCells(3, 1);
    auto chest = World.Place({0, 0}, ItemId::ChestWood, 1);
    chest->GetAttribute<Chest>()->SetDropStep(2);
    auto chestCopy = World.Factories.CellItems.Create();
    chestCopy->Init(*chest);
    EXPECT_THAT(AttributeNames(*chestCopy), ElementsAre("Draggable", "Mergable", "Chest", "StorehouseItem"));
    EXPECT_EQ(chestCopy->GetAttribute<Chest>()->DropStep(), 0);

    auto workshop = World.Factories.CellItems.CreateCellItem(ItemId::Log, 5);
    workshop->ConvertToWorkshop()->SetProductionsCounter(2);
    auto workshopCopy = World.Factories.CellItems.Create();
    workshopCopy->Init(*workshop);
    // ConvertToWorkshop had already changed the source's kind, so the copy takes
    // LogClearingWorkshop and not Log.
    EXPECT_EQ(workshopCopy->Id(), ItemId::LogClearingWorkshop);
    EXPECT_THAT(AttributeNames(*workshopCopy), ElementsAre("Draggable", "StorehouseItem", "Workshop"));
    EXPECT_EQ(workshopCopy->GetAttribute<Workshop>()->ProductionsCounter(), 0);
}

TEST_F(CellItemTest, TapReachesEveryAttributeEvenWhenTheItemLeavesTheBoard)
{
    // A broken workshop's tap breaks it up and empties its cell: the item's last owner goes away
    // in the middle of its own tap.
    World.AddCells(4, 1);
    // The returned pointer is not kept, and the item is watched through a weak_ptr, because a
    // strong reference held by the test would keep the item alive and hide the case under test.
    World.Place({0, 0}, ItemId::Log, 5);
    auto* cell = World.CellAt({0, 0});
    std::weak_ptr<ICellItem> watched = cell->CellItem();
    cell->CellItem()->ConvertToWorkshop()->SetState(WorkshopStates::Broken);

    cell->CellItem()->Tap();

    EXPECT_TRUE(cell->IsEmpty());
    EXPECT_TRUE(watched.expired());
}

TEST_F(CellItemTest, CreationCompletedAndPositionChangedReachSubscribersWithTheItem)
{
    World.AddCells(1, 1);
    auto item = World.Factories.CellItems.Create();
    item->Init(ItemId::Log);
    std::vector<std::shared_ptr<ICellItem>> seen;
    auto a = item->CreationCompleted().Subscribe([&](const std::shared_ptr<ICellItem>& i) { seen.push_back(i); });
    auto b = item->PositionChanged().Subscribe([&](const std::shared_ptr<ICellItem>& i) { seen.push_back(i); });
    // Completion is raised by this explicit call and the position change by Place, which gives two
    // notifications in all.
    item->InvokeCreationCompleted();
    World.Place({0, 0}, item);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], item);
    EXPECT_EQ(seen[1], item);
    EXPECT_EQ(item->Cell(), World.CellAt({0, 0}));
    a.Disconnect();
    b.Disconnect();
}
