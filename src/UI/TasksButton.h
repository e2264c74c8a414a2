#pragma once

#include "UI/AnimatedAppearButton.h"

#include "Platform/Event.h"

#include <cstdint>

namespace Hearthly::Merge
{
class ITasksSystem;
}

namespace Hearthly::Merge::Ui
{

class Label;
class Panel;

// The tasks button with the number of listed tasks in a red badge; no badge without tasks.
class TasksButton final : public AnimatedAppearButton
{
  public:
    static constexpr const char* ButtonName = "hud.tasks";

    explicit TasksButton(Platform::Tweener& tweener);

    // Counts the tasks the tasks window lists (dialogs play in their own window), at once and on
    // every Changed and Initialized.
    void Attach(ITasksSystem& tasksSystem);
    void SetTasksCount(int32_t count);
    int32_t TasksCount() const { return _count; }
    bool IsBadgeShown() const;

  private:
    Panel* _badge;
    Label* _badgeText;
    int32_t _count = 0;
    ITasksSystem* _tasksSystem = nullptr;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
