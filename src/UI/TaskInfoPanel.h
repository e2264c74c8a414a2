#pragma once

#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "UI/ControlledPanel.h"
#include "UI/TaskWindowItem.h"

namespace Hearthly::Merge::Ui
{

// One task as the tasks window shows it, in a panel of its own: the tutorial puts a task before
// the player with it. Its execute button executes the task and takes the panel down.
class TaskInfoPanel final : public ControlledPanel
{
  public:
    static constexpr const char* PanelName = "panel.taskinfo";
    static constexpr const char* ItemPrefix = "taskinfo.item.";
    static constexpr float PanelHeight = TaskWindowItem::Height + 24;

    TaskInfoPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                  TaskWindowItem::Services item);
    ~TaskInfoPanel() override;

    void Init(BaseTaskModel& task);
    // Every frame: the card's pot speed-up while it is up.
    void Refresh();
    // The tasks system lets its models go: the panel forgets its task and goes down.
    void Forget();

    BaseTaskModel* Task() const { return _item->Task(); }
    const TaskWindowItem& Item() const { return *_item; }

  private:
    void AddItem();

    TaskWindowItem::Services _itemServices;
    TaskWindowItem* _item = nullptr;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
