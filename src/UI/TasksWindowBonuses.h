#pragma once

#include "BonusManager/Bonus.h"
#include "Platform/Event.h"

#include <vector>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge::Bonuses
{
class IBonusManager;
}

namespace Hearthly::Merge::Ui
{

class Button;
class TakeBonusesWindow;
class UiController;
class Widget;

// The untaken purchase bonuses in the tasks window's place for them: one button a bonus, in the
// order they were bought; a press opens the take-bonuses window on that very bonus.
class TasksWindowBonuses
{
  public:
    static constexpr float RowHeight = 76;

    struct Services
    {
        Widget& Place;
        Bonuses::IBonusManager& BonusManager;
        TakeBonusesWindow& TakeBonuses;
        UiController& Ui;
        const Platform::ILocalisation& Texts;
    };

    explicit TasksWindowBonuses(Services services);
    ~TasksWindowBonuses();
    TasksWindowBonuses(const TasksWindowBonuses&) = delete;
    TasksWindowBonuses& operator=(const TasksWindowBonuses&) = delete;

    // The buttons of the last redraw, in the bonuses' order.
    const std::vector<Button*>& Buttons() const { return _buttons; }
    void Open(size_t index);

  private:
    void Redraw();

    Services _s;
    std::vector<Button*> _buttons;
    Platform::Subscriptions _subscriptions;
    Platform::Subscriptions _buttonEvents;
};

} // namespace Hearthly::Merge::Ui
