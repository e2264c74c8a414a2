#pragma once

#include "UI/AnimatedAppearButton.h"

#include <cstdint>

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

    // The tasks system's count; it refreshes this on its Changed and Initialized when it exists.
    void SetTasksCount(int32_t count);
    int32_t TasksCount() const { return _count; }
    bool IsBadgeShown() const;

  private:
    Panel* _badge;
    Label* _badgeText;
    int32_t _count = 0;
};

} // namespace Hearthly::Merge::Ui
