/*
 * Builds the bottom button bar and keeps it up to date. The constructor creates the widgets under
 * the given parent, keeps plain pointers to them and routes button events to the UI controller.
 * Start decides which buttons are visible from the tutorial keys and the window flags, then does a
 * first Refresh. Later Refresh calls update the storage button and, while the counts panel is
 * visible, copy the storehouse's numbers into its labels.
 */
#include "UI/StoreHouseUI.h"

#include "Platform/IKeyValueStore.h"
#include "Storehouse/IStorehouse.h"
#include "UI/ButtonStorage.h"
#include "UI/TasksButton.h"
#include "UI/UiController.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"

namespace Hearthly::Merge::Ui
{

namespace
{
constexpr float ButtonSide = 84;
}

StoreHouseUI::StoreHouseUI(Widget& parent, Platform::Tweener& tweener, UiController& uiController,
                           IStorehouse& storehouse, IGameMessages& gameMessages,
                           const Platform::ILocalisation& localisation, ISelectionManager& selection,
                           Grid& grid)
    : _uiController(uiController), _storehouse(storehouse)
{
    _bar = &parent.Add<Widget>("hud.bar");
    // Both anchors lie on the parent's bottom edge, so the bar spans the full width and the offset
    // lifts its top by BarHeight.
    _bar->SetAnchors({0, 1}, {1, 1});
    _bar->SetOffsets({0, -BarHeight}, {0, 0});

    _pot = &_bar->Add<AnimatedAppearButton>(PotButtonName, tweener);
    _pot->Place(Anchor::Left, {20, -12}, {ButtonSide, ButtonSide});
    _pot->Normal = UiStyle::Round;
    _pot->PressedColour = UiStyle::RoundPressed;
    _pot->CornerRadius = 26;
    _pot->Icon = std::string(UiStyle::PotIcon);

    _tasks = &_bar->Add<Ui::TasksButton>(tweener);
    _tasks->Place(Anchor::Center, {0, -12}, {ButtonSide, ButtonSide});

    _storage = &_bar->Add<ButtonStorage>(tweener, uiController, storehouse, gameMessages, localisation,
                                         selection, grid);
    _storage->Place(Anchor::Right, {-20, -12}, {ButtonSide, ButtonSide});

    _counts = &_bar->Add<Panel>("hud.bar.counts", UiStyle::Cream);
    _counts->Place(Anchor::Top, {0, -34}, {340, 30});
    // The counts are display only, so the panel must not take pointer input.
    _counts->BlocksPointer = false;
    _counts->Visible = false;
    for (size_t i = 0; i < CountedKinds.size(); ++i)
    {
        auto& label = _counts->Add<Label>("hud.bar.count." + std::string(ItemIdToName(CountedKinds[i])), "0");
        // A 41-unit step leaves one unit between the 40-wide labels: the eighth starts at 6 + 41 *
        // 7 = 293 and ends at 333, inside the 340-wide panel.
        label.Place(Anchor::Left, {6 + 41.0f * static_cast<float>(i), 0}, {40, 26});
        label.FontSize = UiStyle::SmallSize;
        // Label i belongs to CountedKinds[i]; Refresh and StoredCountText both rely on this shared
        // index.
        _countLabels[i] = &label;
    }

    _subscriptions += _pot->Clicked.Subscribe([this] { _uiController.ShowRecipesWindow(); });
    _subscriptions += _storage->Clicked.Subscribe([this] { _uiController.ShowStorage(); });
    _subscriptions += _tasks->Clicked.Subscribe([this] { _uiController.ShowTasksWindow(); });
    _subscriptions +=
        _storage->PointerEntered.Subscribe([this] { _uiController.OnButtonStorageItemEntered(); });
    _subscriptions +=
        _storage->PointerExited.Subscribe([this] { _uiController.OnButtonStorageItemExited(); });
}

void StoreHouseUI::Start(const Platform::IKeyValueStore& store, bool hasTutorial, bool hasRecipesWindow,
                         bool hasTasksWindow)
{
    // With a tutorial and no key yet, the pot stays hidden even if the recipes window exists.
    const bool potRevealed = !hasTutorial || store.HasKey(UiController::CookingTutorialCompletedKey);
    const bool storageRevealed = !hasTutorial || store.HasKey(UiController::StorageTutorialCompletedKey);
    _pot->Visible = potRevealed && hasRecipesWindow;
    // The storage button is also where dragged items are stored, so it shows before its window exists.
    _storage->Visible = storageRevealed;
    _tasks->Visible = hasTasksWindow;
    _storage->Start();
    Refresh();
}

void StoreHouseUI::Refresh()
{
    // Comes before the early return, because the storage button needs its update even while the
    // counts are hidden.
    _storage->Refresh();
    if (!_counts->Visible)
    {
        return;
    }
    for (size_t i = 0; i < CountedKinds.size(); ++i)
    {
        std::string text = std::to_string(_storehouse.GetResourcesCnt(CountedKinds[i], 1));
        // The label is written only when its number has changed.
        if (_countLabels[i]->Text != text)
        {
            _countLabels[i]->Text = std::move(text);
        }
    }
}

void StoreHouseUI::SetStoredCountsShown(bool shown)
{
    // Visibility is set first because Refresh skips hidden counts; in this order the labels are
    // current as soon as they appear.
    _counts->Visible = shown;
    Refresh();
}

const std::string& StoreHouseUI::StoredCountText(ItemId itemId) const
{
    // Static, so the reference returned for a kind outside CountedKinds stays valid after the
    // call.
    static const std::string none;
    for (size_t i = 0; i < CountedKinds.size(); ++i)
    {
        if (CountedKinds[i] == itemId)
        {
            return _countLabels[i]->Text;
        }
    }
    return none;
}

} // namespace Hearthly::Merge::Ui
