/*
 * Shows a task count in a badge on the button. Attach connects it to a tasks system, whose events
 * lead to a full recount, so no running total can drift. Both the recount and the constructor go
 * through SetTasksCount, which keeps the number, the text and the badge's visibility in step.
 */
#include "UI/TasksButton.h"

#include "TaskModel/BaseTaskModel.h"
#include "TasksSystem/ITasksSystem.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"

#include <string>

namespace Hearthly::Merge::Ui
{

TasksButton::TasksButton(Platform::Tweener& tweener) : AnimatedAppearButton(ButtonName, tweener)
{
    Normal = UiStyle::Round;
    PressedColour = UiStyle::RoundPressed;
    CornerRadius = 26;
    Icon = std::string(UiStyle::TasksIcon);

    _badge = &Add<Panel>("hud.tasks.badge", UiStyle::CounterRed);
    _badge->Place(Anchor::TopRight, {8, -8}, {30, 30});
    _badge->CornerRadius = 15;
    _badge->BlocksPointer = false;
    _badgeText = &_badge->Add<Label>("hud.tasks.badge.text");
    _badgeText->Stretch();
    _badgeText->FontSize = 17;
    _badgeText->Bold = true;
    _badgeText->Colour = UiStyle::Light;
    SetTasksCount(0);
}

void TasksButton::Attach(ITasksSystem& tasksSystem)
{
    _tasksSystem = &tasksSystem;
    // Attaching again drops the old subscriptions, so an earlier tasks system no longer triggers
    // recounts.
    _subscriptions.Clear();
    const auto refresh = [this]
    {
        int32_t count = 0;
        for (const BaseTaskModel* task : _tasksSystem->GetTasks())
        {
            if (task->HasConfig() && task->TaskConfig().Kind() != Config::TaskConfigKind::DialogConfig)
            {
                ++count;
            }
        }
        SetTasksCount(count);
    };
    // The lambda captures only this and reads _tasksSystem when it runs, which is why the pointer
    // is set above.
    _subscriptions += tasksSystem.Changed().Subscribe(refresh);
    _subscriptions += tasksSystem.Initialized().Subscribe(refresh);
    refresh();
}

void TasksButton::SetTasksCount(int32_t count)
{
    _count = count;
    // Zero or less hides the badge; its text is still updated underneath.
    _badge->Visible = count > 0;
    _badgeText->Text = std::to_string(count);
}

bool TasksButton::IsBadgeShown() const
{
    return _badge->Visible;
}

} // namespace Hearthly::Merge::Ui
