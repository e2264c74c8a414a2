/*
 * Draws one task as a card and turns presses on it into actions. The constructor builds all the
 * widgets once; Init then picks which of them to show from the task's state (executed, ready or
 * neither) and from the kind of its config. Refresh updates only the pot's speed-up, so other
 * changes in the task need a new Init. The find, speed-up and info buttons act through the
 * services, and the execute button either takes the rewards itself or raises Executed for the
 * owner to handle.
 */
#include "UI/TaskWindowItem.h"

#include "Config/DoItWithTaskConfig.h"
#include "Config/RemoveTaskConfig.h"
#include "Core/IElementWithTImer.h"
#include "Core/ItemIdHelpers.h"

#include "Config/AcheivementTaskConfig.h"
#include "FindSelectSystem/IFindSelect.h"
#include "UI/FindRecipes.h"
#include "UI/TaskItemInfo.h"
#include "GameController/ISpritesConfig.h"
#include "Platform/ILocalisation.h"
#include "TaskModel/BaseTaskModel.h"
#include "TasksSystem/ITasksSystem.h"
#include "UI/RightPanelSlot.h"
#include "UI/TaskProgress.h"
#include "UI/UiController.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

namespace
{
constexpr float SlotSide = 58;
}

// Services is copied, but it holds mostly references, so the objects behind them must outlive the
// card.
TaskWindowItem::TaskWindowItem(size_t index, Services services, const std::string& namePrefix)
    : Panel(namePrefix + std::to_string(index), UiStyle::CreamShade), _index(index), _s(services)
{
    const std::string prefix = Name();
    Place(Anchor::TopLeft, {0, 0}, {440, Height});
    CornerRadius = 20;
    BlocksPointer = false;
    _character = &Add<Image>(prefix + ".character");
    _character->Place(Anchor::TopLeft, {12, 12}, {84, 84});
    // The title, the task's text over two lines, and a small third line.
    const float lineTops[] = {8, 40, 92};
    const float lineHeights[] = {32, 52, 22};
    const float lineSizes[] = {UiStyle::CaptionSize - 2, UiStyle::BodySize, UiStyle::SmallSize};
    for (size_t i = 0; i < _lines.size(); ++i)
    {
        _lines[i] = &Add<Label>(prefix + ".line" + std::to_string(i + 1));
        _lines[i]->SetAnchors({0, 0}, {1, 0});
        // Anchored to both side edges, so the text runs from 108 to 12 short of the right edge,
        // which is 320 wide on a 440 card.
        _lines[i]->SetOffsets({108, lineTops[i]}, {-12, lineTops[i] + lineHeights[i]});
        _lines[i]->FontSize = lineSizes[i];
        _lines[i]->Bold = i == 0;
        _lines[i]->Colour = i == 0 ? UiStyle::Ink : UiStyle::SoftInk;
        _lines[i]->Align = Platform::TextAlign::Left;
        _lines[i]->VAlign = Platform::VerticalAlign::Top;
        _lines[i]->Wrap = i == 1;
    }
    for (size_t i = 0; i < Slots; ++i)
    {
        _slots[i] = &Add<RightPanelSlot>(prefix + ".slot" + std::to_string(i), services.Sprites);
        // The step is 58 + 8 = 66, which puts the slots at 14, 80 and 146.
        _slots[i]->Place(Anchor::BottomLeft, {14 + (SlotSide + 8) * static_cast<float>(i), -12},
                         {SlotSide, SlotSide + 18});
        _slots[i]->Visible = false;
    }
    // Between the first two pictures.
    _arrow = &Add<Label>(prefix + ".arrow", "\u25B6");
    // Covers 68 to 84, centred on the gap of 8 between slot 0, ending at 72, and slot 1, starting
    // at 80.
    _arrow->Place(Anchor::BottomLeft, {14 + SlotSide - 4, -40}, {16, 24});
    _arrow->FontSize = 14;
    _arrow->Colour = UiStyle::Orange;
    _arrow->Visible = false;
    _kindIcon = &Add<Image>(prefix + ".kind");
    // Sits centred over the place of slot 1: it starts at 86 with a side of 46, within 80 to 138.
    // Only a removal task shows it, and that branch of Init leaves slot 1 hidden.
    _kindIcon->Place(Anchor::BottomLeft, {14 + (SlotSide + 8) + 6, -28}, {SlotSide - 12, SlotSide - 12});
    _kindIcon->Visible = false;
    // The level badge sits on the character's corner.
    auto& badge = Add<Panel>(prefix + ".levelbadge", UiStyle::Blue);
    badge.Place(Anchor::TopLeft, {66, 70}, {40, 30});
    badge.CornerRadius = 15;
    badge.BlocksPointer = false;
    badge.Visible = false;
    // Only the label is kept in a field. The badge panel is reached as its Parent(), and the card
    // shows or hides the panel, not the label.
    _levelBadge = &badge.Add<Label>(prefix + ".level");
    _levelBadge->Stretch();
    _levelBadge->FontSize = UiStyle::SmallSize;
    _levelBadge->Bold = true;
    _levelBadge->Colour = UiStyle::Light;
    _find = &Add<Button>(prefix + ".find", services.Texts.GetTranslation("UI/Find"));
    // Find and execute take turns in one place.
    _find->Place(Anchor::BottomRight, {-12, -8}, {140, 60});
    _find->Normal = UiStyle::Blue;
    _find->PressedColour = UiStyle::BluePressed;
    _find->CornerRadius = 30;
    _find->FontSize = 20;
    _execute = &Add<Button>(prefix + ".execute", services.Texts.GetTranslation("UI/Execute"));
    _execute->Place(Anchor::BottomRight, {-12, -8}, {140, 60});
    _execute->Normal = UiStyle::Green;
    _execute->PressedColour = UiStyle::GreenPressed;
    _execute->CornerRadius = 30;
    _execute->FontSize = 20;
    // The row of pictures (with their "i" marks) is the info button.
    _info = &Add<Button>(prefix + ".info", std::string());
    // Spans 8 to 210 (66 * 3 + 4 = 202 wide), which covers all three slots, so a press on
    // whichever picture lands here.
    _info->Place(Anchor::BottomLeft, {8, -6}, {(SlotSide + 8) * Slots + 4, SlotSide + 30});
    _info->Normal = Platform::Color::Transparent();
    _info->PressedColour = UiStyle::Blue.WithAlpha(0.2f);
    _info->CornerRadius = 14;
    _info->Visible = false;
    // The pot's speed-up, between the pictures and find, with the time left over it.
    _speedupTime = &Add<Label>(prefix + ".speeduptime");
    _speedupTime->Place(Anchor::BottomRight, {-160, -70}, {124, 24});
    _speedupTime->FontSize = UiStyle::SmallSize;
    _speedupTime->Bold = true;
    _speedupTime->Colour = UiStyle::Ink;
    _speedupTime->Visible = false;
    _speedup = &Add<Button>(prefix + ".speedup", std::string());
    _speedup->Place(Anchor::BottomRight, {-160, -8}, {124, 60});
    _speedup->Icon = std::string(UiStyle::GemsIcon);
    _speedup->Normal = UiStyle::Orange;
    _speedup->PressedColour = UiStyle::OrangePressed;
    _speedup->CornerRadius = 30;
    _speedup->FontSize = 20;
    _speedup->Visible = false;
    _buttons += _info->Clicked.Subscribe([this] { InfoButtonClicked(); });
    _buttons += _speedup->Clicked.Subscribe([this] { SpeedupButtonClicked(); });
    _buttons += _find->Clicked.Subscribe([this] { ButtonFindClicked(); });
    _buttons += _execute->Clicked.Subscribe([this] { ExecuteButtonClicked(); });
}

// The task must have a config, because it is read here without a check; TasksWindow filters out
// tasks without one. The pointer is kept for the buttons, so the model must live as long as the
// card may use it.
void TaskWindowItem::Init(BaseTaskModel& task)
{
    _task = &task;
    const Config::TaskConfig& config = task.TaskConfig();
    const bool executed = task.IsExecuted();
    const bool canExecute = _s.TasksSystem.CanBeExecuted(task);
    // These two conditions are opposites, so exactly one of the overlapping buttons is visible.
    _find->Visible = !canExecute && !executed;
    _execute->Visible = canExecute || executed;
    const std::string prefix = Name();
    // One button plays both roles and is renamed to match, so on card 0 of the window it becomes
    // "taskswindow.item.0.take" once the task is executed.
    _execute->SetName(prefix + (executed ? ".take" : ".execute"));
    _execute->Text = _s.Texts.GetTranslation(executed ? "UI/Take" : "UI/Execute");
    for (RightPanelSlot* slot : _slots)
    {
        // Everything optional is hidden first, because the branches below turn on only what they
        // need and several of them return early.
        slot->SetVisible(false);
    }
    _info->Visible = false;
    _arrow->Visible = false;
    _kindIcon->Visible = false;
    _levelBadge->Parent()->Visible = false;
    // Placed before the early returns, so the speed-up is set whichever branch follows.
    Refresh();
    const bool isAchievement = config.Kind() == Config::TaskConfigKind::AcheivementTaskConfig;
    if (isAchievement)
    {
        _levelBadge->Text = std::to_string(static_cast<const Config::AcheivementTaskConfig&>(config).RequiredLevel);
        _levelBadge->Parent()->Visible = true;
    }
    if (executed)
    {
        // An executed task shows its rewards, not its needs: the star tile replaces the giver, and
        // at most three rewards are listed, without info marks.
        _character->Sprite = _s.Sprites.GetTile(ItemId::StarXp, 1);
        const bool achievement = config.Kind() == Config::TaskConfigKind::AcheivementTaskConfig;
        _lines[0]->Text.clear();
        _lines[1]->Text = _s.Texts.GetTranslation(achievement ? "UI/LevelIncreased" : "UI/TaskCompleted");
        _lines[2]->Text.clear();
        for (size_t i = 0; i < Slots && i < config.Rewards.size(); ++i)
        {
            _slots[i]->Init(config.Rewards[i].ItemId, config.Rewards[i].Level, config.Rewards[i].Count, false);
        }
        return;
    }
    _character->Sprite = _s.Sprites.GetCharacterCprite(config.CharacterId);
    const auto& text = config.TextOfTask;
    const std::string* keys[] = {&text.String1Key, &text.String2Key, &text.String3Key};
    for (size_t i = 0; i < _lines.size(); ++i)
    {
        // An empty key gives an empty line, and no lookup of the bare "TaskTexts/" prefix is made.
        _lines[i]->Text = keys[i]->empty() ? std::string() : _s.Texts.GetTranslation("TaskTexts/" + *keys[i]);
    }
    if (config.Kind() == Config::TaskConfigKind::DoItWithTaskConfig)
    {
        // The source, an arrow, and the result with how many were made.
        const auto& doItWith = static_cast<const Config::DoItWithTaskConfig&>(config);
        // Neither an obstacle nor the pot gets an info mark as a source, so a press on such a
        // card's info button goes to the result in slot 1.
        const bool sourceHasInfo = !ItemIdHelpers::IsObstackle(doItWith.FromResource) && doItWith.FromResource != ItemId::Pot;
        _slots[0]->Init(doItWith.FromResource, doItWith.FromResourceLevel, 0, sourceHasInfo);
        // The source has no amount to reach, so the 0 given to Init is not left as a count.
        _slots[0]->ClearCount();
        _arrow->Visible = true;
        const auto progress = _s.Progress.Of(task);
        const int32_t made = progress.empty() ? 0 : progress.front().Current;
        _slots[1]->Init(doItWith.RequiredResourceId, doItWith.RequiredResourceLevel, doItWith.RequiredResourcesCount,
                        true);
        _slots[1]->UpdateCount(made);
        for (const RightPanelSlot* slot : _slots)
        {
            _info->Visible = _info->Visible || slot->HasInfo();
        }
        return;
    }
    const auto progress = _s.Progress.Of(task);
    // A removal without progress falls through to the general loop, which then has no entries to
    // draw.
    if (config.Kind() == Config::TaskConfigKind::RemoveTaskConfig && !progress.empty())
    {
        // The item, an arrow, and where it goes (sold, stored, ...).
        const auto& remove = static_cast<const Config::RemoveTaskConfig&>(config);
        _slots[0]->Init(progress[0].Id, progress[0].Level, progress[0].Required, !ItemIdHelpers::IsObstackle(progress[0].Id));
        _slots[0]->UpdateCount(progress[0].Current);
        _arrow->Visible = true;
        _kindIcon->Sprite = _s.Sprites.GetSpriteForRemoveType(remove.RemoveType);
        // A removal type without a sprite leaves the icon hidden, though the arrow stays.
        _kindIcon->Visible = !_kindIcon->Sprite.empty();
        _info->Visible = _slots[0]->HasInfo();
        return;
    }
    for (size_t i = 0; i < Slots && i < progress.size(); ++i)
    {
        if (config.Kind() == Config::TaskConfigKind::AcheivementTaskConfig)
        {
            // For an achievement the entry's own id and level are ignored: the slot shows the star
            // tile, with the required and current amounts taken from the entry.
            _slots[i]->Init(ItemId::StarXp, 1, progress[i].Required, false);
        }
        else
        {
            // An obstacle has no chain to show.
            _slots[i]->Init(progress[i].Id, progress[i].Level, progress[i].Required,
                            !ItemIdHelpers::IsObstackle(progress[i].Id));
        }
        _slots[i]->UpdateCount(progress[i].Current);
    }
    for (const RightPanelSlot* slot : _slots)
    {
        // One slot with info is enough to bring up the button that covers the whole row.
        _info->Visible = _info->Visible || slot->HasInfo();
    }
}

void TaskWindowItem::Refresh()
{
    // The pot is looked up on each call, so the button appears and goes away with it. Time and
    // price come from one offer and therefore belong to the same moment.
    const IElementWithTImer* pot = _s.Pot.CookingPotFor(_task);
    _speedup->Visible = pot != nullptr;
    _speedupTime->Visible = pot != nullptr;
    if (pot != nullptr)
    {
        const TaskPotSpeedup::Offer offer = TaskPotSpeedup::OfferOf(*pot);
        _speedupTime->Text = offer.Time;
        _speedup->Text = std::to_string(offer.Price);
    }
}

void TaskWindowItem::SpeedupButtonClicked()
{
    // Updates the card at once when the speed-up is applied, without waiting for the next frame.
    if (_s.Pot.Apply(_task))
    {
        Refresh();
    }
}

bool TaskWindowItem::IsSpeedupShown() const
{
    return _speedup->Visible;
}

const std::string& TaskWindowItem::SpeedupTimeText() const
{
    // The label keeps its last text while hidden, so its visibility decides what is returned.
    static const std::string none;
    return _speedupTime->Visible ? _speedupTime->Text : none;
}

bool TaskWindowItem::IsArrowShown() const
{
    return _arrow->Visible;
}

const std::string& TaskWindowItem::KindIcon() const
{
    static const std::string none;
    return _kindIcon->Visible ? _kindIcon->Sprite : none;
}

const std::string& TaskWindowItem::LevelBadgeText() const
{
    static const std::string none;
    // Visibility is read from the badge panel, because Init switches the panel and never the label
    // itself.
    return _levelBadge->Parent()->Visible ? _levelBadge->Text : none;
}

bool TaskWindowItem::IsInfoShown() const
{
    return _info->Visible;
}

void TaskWindowItem::InfoButtonClicked()
{
    // The first slot with info wins, so where several have it the leftmost item is opened.
    for (const RightPanelSlot* slot : _slots)
    {
        if (slot->HasInfo())
        {
            TaskItemInfo::Open(_s.Ui, slot->Id(), slot->Level());
            return;
        }
    }
}

void TaskWindowItem::ButtonFindClicked()
{
    if (_task == nullptr)
    {
        return;
    }
    BaseTaskModel* task = _task;
    // The windows are closed before the recipe is opened; in the other order this call could close
    // what FindRecipes had just brought up.
    _s.Ui.HideAllWindows();
    // A dish leads to its recipe; the board's makings of it are marked as well.
    FindRecipes::Open(_s.Ui, task->TaskConfig());
    // FindSelect is optional: when it is null, nothing is marked on the board.
    if (_s.FindSelect != nullptr)
    {
        _s.FindSelect->SelectItems(task->TaskConfig());
    }
}

void TaskWindowItem::ExecuteButtonClicked()
{
    if (_task == nullptr)
    {
        return;
    }
    if (_task->IsExecuted())
    {
        BaseTaskModel* task = _task;
        _s.Ui.HideAllWindows();
        // The lambda takes its references as parameters, not captures. Parameters are copied into
        // the coroutine's frame, while captures would live in the temporary lambda, which is gone
        // at the end of this statement although TakeRewards may still be suspended. Not capturing
        // the card also lets a redraw destroy it meanwhile; the tasks system and the model must
        // still outlive the coroutine.
        _s.Scope.Spawn([](ITasksSystem& tasks, BaseTaskModel& model) -> Platform::Task<void>
                     { co_await tasks.TakeRewards(model); }(_s.TasksSystem, *task));
        return;
    }
    // The card does not execute the task itself: TasksWindow subscribes to this in Redraw, closes
    // and then calls Execute.
    Executed.Raise(_task);
}

const std::string& TaskWindowItem::Line(size_t index) const
{
    // The index is not checked and must be 0, 1 or 2.
    return _lines[index]->Text;
}

bool TaskWindowItem::IsFindShown() const
{
    return _find->Visible;
}

bool TaskWindowItem::IsExecuteShown() const
{
    return _execute->Visible;
}

} // namespace Hearthly::Merge::Ui
