/*
 * Lists the open tasks as cards in a scrolling window, with a running house upgrade above them and
 * a place for bonuses below. A change in the tasks only sets _isRedrawPending; the next Refresh or
 * Show calls Redraw, which throws the cards away and builds new ones. Between redraws, Refresh
 * updates the existing cards and the upgrade while the window is open. The upgrade and bonuses
 * widgets live as long as the window, so they are lifted out of the list whenever it is cleared.
 */
#include "UI/TasksWindow.h"

#include "UI/TasksWindowUpgrade.h"

#include "Platform/ILocalisation.h"
#include "TaskModel/BaseTaskModel.h"
#include "TasksSystem/ITasksSystem.h"
#include "UI/UiController.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/ScrollList.h"

namespace Hearthly::Merge::Ui
{

TasksWindow::TasksWindow(Services services)
    : Window(WindowName, services.Tweens, {480, 720}), _s(services)
{
    HideOnBackdropTap = true;
    auto& content = Content();
    content.Fill = UiStyle::Cream;
    content.CornerRadius = 30;
    content.Border = UiStyle::PanelBorder;
    content.BorderThickness = 4;
    content.BlocksPointer = true;

    auto& caption = content.Add<Label>("taskswindow.caption", services.Texts.GetTranslation("UI/Tasks"));
    caption.Place(Anchor::Top, {0, 14}, {300, 44});
    caption.FontSize = 30;
    caption.Bold = true;
    caption.Colour = UiStyle::Ink;
    auto& close = content.Add<Button>(CloseName, std::string(UiStyle::CloseGlyph));
    close.Place(Anchor::TopRight, {-8, 8}, {60, 60});
    close.Normal = UiStyle::Orange;
    close.PressedColour = UiStyle::OrangePressed;
    close.CornerRadius = 30;
    _subscriptions += close.Clicked.Subscribe([this] { Hide(); });

    _list = &content.Add<ScrollList>("taskswindow.list");
    _list->Stretch(12, 70, 12, 12);
    _empty = &content.Add<Label>("taskswindow.empty", services.Texts.GetTranslation("UI/NoTasks"));
    _empty->Place(Anchor::Center, {0, 0}, {400, 80});
    _empty->Wrap = true;
    _empty->FontSize = UiStyle::BodySize;
    _empty->Colour = UiStyle::SoftInk;
    // The list owns this widget and the next. The raw pointers stay valid because Redraw and
    // Forget take both out before clearing the list.
    _upgrade = &_list->Add<TasksWindowUpgrade>(services.Texts, services.Sprites, services.HouseTimers);
    _bonuses = &_list->Add<Widget>("taskswindow.bonuses");
    _bonuses->Place(Anchor::TopLeft, {0, 0}, {440, 0});
}

TasksWindow::~TasksWindow() = default;

void TasksWindow::Start()
{
    // Redrawn at the next show or frame: the change may come from a card's own button.
    _subscriptions += _s.TasksSystem.Changed().Subscribe([this] { _isRedrawPending = true; });
    Redraw();
}

void TasksWindow::Refresh()
{
    // A pending redraw runs even while the window is closed. It already refreshes the cards and
    // the upgrade, so the other branch is not needed in the same frame.
    if (_isRedrawPending)
    {
        Redraw();
    }
    else if (IsOpen())
    {
        // The time left ticks; an upgrade that starts or ends shows or hides the element.
        for (TaskWindowItem* item : _items)
        {
            item->Refresh();
        }
        const bool was = _upgrade->Visible;
        // Update returns the new visibility. The empty text needs another look only when that
        // flips.
        if (_upgrade->Update() != was)
        {
            _empty->Visible = _items.empty() && !_upgrade->Visible;
        }
    }
}

bool TasksWindow::IsEmptyTextShown() const
{
    return _empty->Visible;
}

void TasksWindow::Forget()
{
    Hide();
    std::unique_ptr<Widget> upgrade = _list->RemoveChild(*_upgrade);
    std::unique_ptr<Widget> bonuses = _list->RemoveChild(*_bonuses);
    _list->ClearChildren();
    // These pointers refer to the cards that ClearChildren has just destroyed, so they must go
    // with them.
    _items.clear();
    _itemEvents.Clear();
    _list->AddChild(std::move(upgrade));
    _list->AddChild(std::move(bonuses));
    // The list now has no cards; the next Refresh or Show builds them again from the tasks system.
    _isRedrawPending = true;
}

void TasksWindow::Show()
{
    // Comes before Window::Show, since afterwards it would close this window too.
    _s.Ui.HideAllWindows();
    Redraw();
    Window::Show();
}

void TasksWindow::Redraw()
{
    // Reset before the rebuild, so a change raised during it still leads to another redraw.
    _isRedrawPending = false;
    std::unique_ptr<Widget> upgrade = _list->RemoveChild(*_upgrade);
    std::unique_ptr<Widget> bonuses = _list->RemoveChild(*_bonuses);
    _list->ClearChildren();
    _items.clear();
    _itemEvents.Clear();
    // A running house upgrade comes first.
    _list->AddChild(std::move(upgrade));
    _upgrade->Update();
    for (BaseTaskModel* task : _s.TasksSystem.GetTasks())
    {
        // Skipped tasks use up no index, as the index is the number of cards so far: with a task,
        // a dialog and a task, the cards are 0 and 1.
        if (task == nullptr || !task->HasConfig() || task->IsExecuting() ||
            task->TaskConfig().Kind() == Config::TaskConfigKind::DialogConfig)
        {
            continue;
        }
        auto& item = _list->Add<TaskWindowItem>(
            _items.size(), TaskWindowItem::Services{_s.TasksSystem, _s.FindSelect, _s.Ui, _s.Progress, _s.Sprites,
                                                    _s.Texts, _scope, TaskPotSpeedup(_s.Pot)});
        item.Init(*task);
        _itemEvents += item.Executed.Subscribe(
            [this](BaseTaskModel* executed)
            {
                // The first press closes the window, so a further one finds it closed and does not
                // execute again.
                if (IsOpen())
                {
                    Hide();
                    _s.TasksSystem.Execute(*executed);
                }
            });
        _items.push_back(&item);
    }
    // The untaken bonuses come under the tasks.
    _list->AddChild(std::move(bonuses));
    _empty->Visible = _items.empty() && !_upgrade->Visible;
}

} // namespace Hearthly::Merge::Ui
