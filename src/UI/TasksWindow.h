#pragma once

#include "UI/UpgradeRightPanelElement.h"
#include "Platform/AsyncScope.h"
#include "UI/TaskWindowItem.h"
#include "UI/Widgets/Window.h"

#include <vector>

namespace Hearthly::Merge::Ui
{

class Label;
class ScrollList;
class TasksWindowUpgrade;

// Every open task as a card (dialogs and tasks being executed excepted), newest first, and under
// them the place of the untaken purchase bonuses. Executing from a card closes the window.
class TasksWindow final : public Window
{
  public:
    static constexpr const char* WindowName = "taskswindow";
    static constexpr const char* CloseName = "taskswindow.close";

    struct Services
    {
        ITasksSystem& TasksSystem;
        IFindSelect* FindSelect;
        UiController& Ui;
        const TaskProgress& Progress;
        const ISpritesConfig& Sprites;
        const Platform::ILocalisation& Texts;
        Platform::Tweener& Tweens;
        // Empty: no house upgrade is shown.
        UpgradeRightPanelElement::HouseTimers HouseTimers = {};
        // Without a cooking system the cards offer no pot speed-up.
        TaskPotSpeedup::Services Pot = {};
    };

    explicit TasksWindow(Services services);
    ~TasksWindow() override;

    // Redraws on every change of the tasks.
    void Start();
    // Every frame: the redraw a change asked for.
    void Refresh();
    // The tasks system lets its models go: no card keeps one.
    void Forget();
    void Show() override;

    // The cards of the last redraw, in order.
    const std::vector<TaskWindowItem*>& Elements() const { return _items; }
    // Where the untaken bonuses are listed (empty until purchases exist).
    Widget& BonusesPlace() { return *_bonuses; }
    // The running house upgrade at the top of the list.
    const TasksWindowUpgrade& Upgrade() const { return *_upgrade; }
    bool IsEmptyTextShown() const;

  private:
    void Redraw();

    Services _s;
    ScrollList* _list;
    Label* _empty;
    Widget* _bonuses;
    TasksWindowUpgrade* _upgrade;
    std::vector<TaskWindowItem*> _items;
    bool _isRedrawPending = false;
    Platform::Subscriptions _subscriptions;
    Platform::Subscriptions _itemEvents;
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge::Ui
