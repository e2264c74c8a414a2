#pragma once

#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "UI/TaskPotSpeedup.h"
#include "UI/Widgets/Panel.h"

#include <array>
#include <cstddef>
#include <string>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class BaseTaskModel;
class IFindSelect;
class ISpritesConfig;
class ITasksSystem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;
class RightPanelSlot;
class TaskProgress;
class UiController;

// One task of the tasks window: the giver, the task's three lines, what it needs with the player's
// counts (or, once executed, its rewards), a find button while it is not ready and a button that
// executes it when ready or takes its rewards once executed; a produce-with task from the pot offers
// the pot's speed-up while it cooks. Buttons are named "taskswindow.item.N.find|execute|take|speedup"
// by the card's place.
class TaskWindowItem final : public Panel
{
  public:
    static constexpr float Height = 196;
    static constexpr size_t Slots = 3;

    struct Services
    {
        ITasksSystem& TasksSystem;
        IFindSelect* FindSelect;
        UiController& Ui;
        const TaskProgress& Progress;
        const ISpritesConfig& Sprites;
        const Platform::ILocalisation& Texts;
        // The window's: a payment under way outlives a redraw of the cards.
        Platform::AsyncScope& Scope;
        // Without a cooking system no speed-up is offered.
        TaskPotSpeedup Pot = {};
    };

    // Its buttons are named namePrefix + index + ".find|execute|..." ("taskswindow.item.N..." in the window).
    TaskWindowItem(size_t index, Services services, const std::string& namePrefix = "taskswindow.item.");

    void Init(BaseTaskModel& task);
    // Every frame: the pot's speed-up with its time left, shown while the pot cooks for the task.
    void Refresh();
    void ButtonFindClicked();
    void SpeedupButtonClicked();
    void ExecuteButtonClicked();

    BaseTaskModel* Task() const { return _task; }
    const std::string& Line(size_t index) const;
    bool IsFindShown() const;
    bool IsExecuteShown() const;
    bool IsSpeedupShown() const;
    // The pot's time left as the card shows it; "" while no speed-up is offered.
    const std::string& SpeedupTimeText() const;
    Button& FindButton() { return *_find; }
    bool IsInfoShown() const;
    // Between the first two pictures: from a source to its result, or an item to where it goes.
    bool IsArrowShown() const;
    // A removal's kind (sale, storage, ...) as a picture beside the item; "" when none.
    const std::string& KindIcon() const;
    // An achievement's level, on its badge; "" when none.
    const std::string& LevelBadgeText() const;
    void InfoButtonClicked();

    // The card asks its window to execute the task.
    Platform::Event<BaseTaskModel*> Executed;

  private:
    size_t _index;
    Services _s;
    Image* _character;
    std::array<Label*, 3> _lines{};
    std::array<RightPanelSlot*, Slots> _slots{};
    Button* _find;
    Button* _execute;
    // On the first asked-for item with an info mark: its merge chain or recipe.
    Button* _info;
    Label* _arrow;
    Image* _kindIcon;
    Label* _levelBadge;
    Button* _speedup;
    Label* _speedupTime;
    BaseTaskModel* _task = nullptr;
    Platform::Subscriptions _buttons;
};

} // namespace Hearthly::Merge::Ui
