/*
 * Offers a task that has just become ready and executes it when the button is pressed. Start
 * listens for ready tasks and keeps the newest in the inherited _task, then a spawned
 * ShowAfterWait waits, checks that the task is still pending, fills the widgets by the kind of its
 * config and shows the panel. After that the panel goes down by one of three ways: the task's
 * ExecutionStarted event, the polling in Refresh, or the button itself. The base TaskPanel
 * supplies the portrait, the slots and the button, while this class adds the two lines, the arrow
 * and the level text.
 */
#include "UI/TaskReadyPanel.h"

#include "Platform/Format.h"

#include "Config/DoItWithTaskConfig.h"

#include "Config/AcheivementTaskConfig.h"

#include "GameController/ISpritesConfig.h"
#include "Platform/ILocalisation.h"
#include "Platform/Scheduler.h"
#include "TaskModel/BaseTaskModel.h"
#include "TasksSystem/ITasksSystem.h"
#include "UI/RightPanelSlot.h"
#include "UI/TaskProgress.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

namespace
{
constexpr float SlotSide = 64;
}

TaskReadyPanel::TaskReadyPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                               ITasksSystem& tasksSystem, const TaskProgress& progress, const ISpritesConfig& sprites,
                               const Platform::ILocalisation& texts, Platform::Scheduler& loop)
    : TaskPanel(Look{.Name = PanelName,
                     .PortraitName = "taskready.portrait",
                     .PortraitSide = 90,
                     .SlotPrefix = "taskready.slot",
                     .Slots = Slots,
                     .ButtonName = ExecuteName,
                     .ButtonTextKey = "UI/Execute",
                     .ButtonAnchor = Anchor::BottomRight,
                     .ButtonOffset = {-20, -20},
                     .ButtonSize = {180, 60},
                     .ButtonFontSize = UiStyle::ButtonSize},
                tweener, uiController, selection, tasksSystem, sprites, texts, loop),
      _progress(progress)
{
    _line1 = &Add<Label>("taskready.line1");
    _line1->Place(Anchor::TopLeft, {124, 18}, {380, 34});
    _line1->FontSize = UiStyle::CaptionSize;
    _line1->Bold = true;
    _line1->Colour = UiStyle::Ink;
    _line1->Align = Platform::TextAlign::Left;
    _line2 = &Add<Label>("taskready.line2");
    _line2->Place(Anchor::TopLeft, {124, 54}, {380, 50});
    _line2->FontSize = UiStyle::BodySize;
    _line2->Colour = UiStyle::SoftInk;
    _line2->Align = Platform::TextAlign::Left;
    _line2->Wrap = true;
    _arrow = &Add<Label>("taskready.arrow", "\u25B6");
    // Starts at 20 + 64 - 2 = 82 and ends at 100, so it fills the gap between slot 0, which ends
    // at 84, and slot 1, which a produce-with task places at 104.
    _arrow->Place(Anchor::BottomLeft, {20 + SlotSide - 2, -54}, {18, 26});
    _arrow->FontSize = 16;
    _arrow->Colour = UiStyle::Orange;
    _arrow->Visible = false;
    // Shares the bottom-left corner with the slots, so ShowAfterWait shows it only after hiding
    // them.
    _requiredLevel = &Add<Label>("taskready.level");
    _requiredLevel->Place(Anchor::BottomLeft, {20, -34}, {260, 40});
    _requiredLevel->FontSize = UiStyle::CaptionSize;
    _requiredLevel->Bold = true;
    _requiredLevel->Colour = UiStyle::Blue;
    _requiredLevel->Align = Platform::TextAlign::Left;
    _requiredLevel->Visible = false;
    _controlEvents += _button->Clicked.Subscribe([this] { ExecuteButtonClicked(); });
}

TaskReadyPanel::~TaskReadyPanel() = default;

void TaskReadyPanel::Start()
{
    ControlledPanel::Start();
    // Clearing first lets Start run again without a second subscription, which would spawn two
    // waits for one ready task.
    _taskEvents.Clear();
    _taskEvents += _tasksSystem.BecameReadyToExecute().Subscribe(
        [this](BaseTaskModel* task)
        {
            // A task without rewards brings up no panel and leaves _task as it was.
            if (task != nullptr && task->HasConfig() && !task->TaskConfig().Rewards.empty())
            {
                // The newest ready task wins: if B arrives while A is still waiting, A's wait
                // finds _task changed and ends without showing anything.
                _task = task;
                _scope.Spawn(ShowAfterWait(task));
            }
        });
}

Platform::Task<void> TaskReadyPanel::ShowAfterWait(BaseTaskModel* task)
{
    co_await _loop.Delay(WaitMs);
    // The task may have been replaced, started or finished during the delay. The pointers are
    // compared first, so the task is read only while it is still the remembered one.
    if (_task != task || task->IsExecuting() || task->IsExecuted() || task->IsDone())
    {
        co_return;
    }
    // Replaces the connection to the task shown before, so the panel follows one task at a time.
    _executionStarted = Platform::ScopedConnection(task->ExecutionStarted.Subscribe(
        [this](BaseTaskModel*)
        {
            Hide();
        }));
    const Config::TaskConfig& config = task->TaskConfig();
    _portrait->Sprite = _sprites.GetCharacterCprite(config.CharacterId);
    _line1->Text = _texts.GetTranslation("TaskTexts/" + config.TextOfTask.String1Key);
    _line2->Text = _texts.GetTranslation("TaskTexts/" + config.TextOfTask.String2Key);
    const auto progress = _progress.Of(*task);
    // The same widgets serve one task after another, so the parts that only some kinds use are
    // hidden before the branches below turn them on.
    _arrow->Visible = false;
    _requiredLevel->Visible = false;
    HideSlots();
    if (config.Kind() == Config::TaskConfigKind::AcheivementTaskConfig)
    {
        // The level reached, in words.
        _requiredLevel->Text = Platform::Format(_texts.GetTranslation("UI/TaskReady_RequiredLevel"),
                                                static_cast<const Config::AcheivementTaskConfig&>(config).RequiredLevel);
        _requiredLevel->Visible = true;
    }
    else if (config.Kind() == Config::TaskConfigKind::DoItWithTaskConfig)
    {
        // The source, an arrow, and the result with how many were made.
        const auto& doItWith = static_cast<const Config::DoItWithTaskConfig&>(config);
        Slot(0).Init(doItWith.FromResource, doItWith.FromResourceLevel, 0, false);
        Slot(0).ClearCount();
        Slot(0).Place(Anchor::BottomLeft, {20, -20}, {SlotSide, SlotSide + 16});
        _arrow->Visible = true;
        Slot(1).Init(doItWith.RequiredResourceId, doItWith.RequiredResourceLevel, doItWith.RequiredResourcesCount,
                        false);
        // With no progress entry the count is 0; with 2 made of 5 required, the slot gets 5 from
        // Init and 2 here.
        Slot(1).UpdateCount(progress.empty() ? 0 : progress.front().Current);
        Slot(1).Place(Anchor::BottomLeft, {20 + SlotSide + 20, -20}, {SlotSide, SlotSide + 16});
    }
    // The two kinds laid out above fail the loop condition at once, which keeps their slots
    // untouched. For other kinds, progress entries past the third are not shown.
    for (size_t i = 0; i < Slots && config.Kind() != Config::TaskConfigKind::AcheivementTaskConfig &&
                       config.Kind() != Config::TaskConfigKind::DoItWithTaskConfig;
         ++i)
    {
        if (i < progress.size())
        {
            Slot(i).Init(progress[i].Id, progress[i].Level, progress[i].Required, false);
            Slot(i).UpdateCount(progress[i].Current);
            // The row steps by 64 + 10, so the slots start at 20, 94 and 168.
            Slot(i).Place(Anchor::BottomLeft, {20 + (SlotSide + 10) * static_cast<float>(i), -20},
                             {SlotSide, SlotSide + 16});
        }
        else
        {
            Slot(i).SetVisible(false);
        }
    }
    _button->Enabled = true;
    ShowFor(&config);
}

void TaskReadyPanel::Refresh()
{
    // Polling covers changes that raise no event here, such as CanBeExecuted turning false. This
    // only hides: to come back, the panel needs another ready event.
    if (!IsHidden() && (_task == nullptr || !_tasksSystem.CanBeExecuted(*_task) || _task->IsExecuted() ||
                        _task->IsExecuting() || _task->IsDone()))
    {
        Hide();
    }
}

void TaskReadyPanel::Forget()
{
    // An empty connection replaces the old one, so the forgotten task can no longer call into the
    // panel.
    _executionStarted = Platform::ScopedConnection();
    TaskPanel::Forget();
}

void TaskReadyPanel::ExecuteButtonClicked()
{
    if (_task == nullptr || IsHidden())
    {
        return;
    }
    // Copied before Hide, so that the Execute call does not depend on what _task holds afterwards.
    BaseTaskModel* task = _task;
    Hide();
    _tasksSystem.Execute(*task);
}

const std::string& TaskReadyPanel::RequiredLevelText() const
{
    // The hidden label keeps its old text, so visibility decides. The static gives the returned
    // reference a string that outlives the call.
    static const std::string none;
    return _requiredLevel->Visible ? _requiredLevel->Text : none;
}

bool TaskReadyPanel::IsArrowShown() const
{
    return _arrow->Visible;
}

const std::string& TaskReadyPanel::Line1Text() const
{
    return _line1->Text;
}

} // namespace Hearthly::Merge::Ui
