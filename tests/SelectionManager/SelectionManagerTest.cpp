/*
 * Checks that SelectionManager stores a selection before raising its event, and that the dragged
 * item is held separately and raises nothing. The fixture turns both events into words in Events,
 * so a test can compare their order and number in one go.
 */
#include "GameModel/Draggable.h"
#include "GameModel/ISelectable.h"
#include "SelectionManager/SelectionManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

struct House final : ISelectable
{
};

class SelectionManagerTest : public ::testing::Test
{
protected:
    SelectionManagerTest()
    {
        _subscriptions += Selection.ItemSelected().Subscribe([this](const std::shared_ptr<ISelectable>& selected) {
            // The two texts tell a null passed to this event from a real item, so a clear that
            // also raised ItemSelected would show as "selected none".
            Events.push_back(selected == nullptr ? "selected none" : "selected");
            // Handlers see the stored selection already.
            EXPECT_EQ(Selection.SelectedItem(), selected);
        });
        _subscriptions += Selection.SelectionCleared().Subscribe([this] {
            Events.push_back("cleared");
            EXPECT_EQ(Selection.SelectedItem(), nullptr);
        });
    }

    SelectionManager Selection;
    std::vector<std::string> Events;

private:
    // Declared after Selection and Events, so it is destroyed before the objects its handlers use.
    Platform::Subscriptions _subscriptions;
};

TEST_F(SelectionManagerTest, SelectStoresThenRaisesAndClearingAlwaysRaises)
{
    const auto house = std::make_shared<House>();
    Selection.Select(house);
    EXPECT_EQ(Selection.SelectedItem(), house);
    Selection.ClearSelection();
    Selection.ClearSelection(); // nothing selected: still raised
    EXPECT_EQ(Events, (std::vector<std::string>{"selected", "cleared", "cleared"}));
}

TEST_F(SelectionManagerTest, TheDraggedItemIsKeptApartAndSilently)
{
    const auto house = std::make_shared<House>();
    const auto draggable = std::make_shared<Draggable>();
    Selection.Select(house);
    Selection.SetDraggingItem(draggable);
    EXPECT_EQ(Selection.DraggingItem(), draggable);
    EXPECT_EQ(Selection.SelectedItem(), house);
    Selection.ClearSelection();
    EXPECT_EQ(Selection.DraggingItem(), draggable);
    Selection.SetDraggingItem(nullptr);
    // Two entries for four calls after the setup: neither setting nor resetting the dragged item
    // added one.
    EXPECT_EQ(Events, (std::vector<std::string>{"selected", "cleared"}));
}

} // namespace
} // namespace Hearthly::Merge
