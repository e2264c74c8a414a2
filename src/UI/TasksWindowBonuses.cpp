#include "UI/TasksWindowBonuses.h"

#include "BonusManager/IBonusManager.h"
#include "Platform/ILocalisation.h"
#include "UI/TakeBonusesWindow.h"
#include "UI/UiController.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Widget.h"

#include <string>

namespace Hearthly::Merge::Ui
{

namespace
{
std::string_view IconOf(BankItemType type)
{
    switch (type)
    {
    case BankItemType::Coins: return UiStyle::CoinsIcon;
    case BankItemType::Energy: return UiStyle::EnergyIcon;
    case BankItemType::Gems: break;
    }
    return UiStyle::GemsIcon;
}
} // namespace

TasksWindowBonuses::TasksWindowBonuses(Services services) : _s(services)
{
    _subscriptions += _s.BonusManager.Changed().Subscribe([this] { Redraw(); });
    Redraw();
}

// The buttons stay with the place (the canvas may already be going); they only lose their presses.
TasksWindowBonuses::~TasksWindowBonuses() = default;

void TasksWindowBonuses::Redraw()
{
    _buttonEvents.Clear();
    _s.Place.ClearChildren();
    _buttons.clear();
    const auto& untaken = _s.BonusManager.UntakenBonuses();
    const std::string caption = _s.Texts.GetTranslation("UI/TakeBonuses_Caption");
    for (size_t i = 0; i < untaken.size(); ++i)
    {
        auto& button = _s.Place.Add<Button>("taskswindow.bonus." + std::to_string(i), caption);
        button.Place(Anchor::TopLeft, {0, static_cast<float>(i) * RowHeight}, {440, RowHeight - 8});
        button.Icon = std::string(IconOf(untaken[i]->bankItemType));
        button.Normal = UiStyle::Green;
        button.PressedColour = UiStyle::GreenPressed;
        button.CornerRadius = 20;
        _buttonEvents += button.Clicked.Subscribe([this, i] { Open(i); });
        _buttons.push_back(&button);
    }
    // The list stacks its children by their declared height.
    _s.Place.Place(Anchor::TopLeft, {0, 0}, {440, static_cast<float>(untaken.size()) * RowHeight});
}

void TasksWindowBonuses::Open(size_t index)
{
    const auto& untaken = _s.BonusManager.UntakenBonuses();
    if (index >= untaken.size())
    {
        return;
    }
    // Copied first: the window hidden now may be the one whose button was pressed.
    const Bonuses::BonusPtr bonus = untaken[index];
    _s.Ui.HideAllWindows();
    _s.TakeBonuses.Init(bonus);
    _s.TakeBonuses.Show();
}

} // namespace Hearthly::Merge::Ui
