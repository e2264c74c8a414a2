/*
 * Lays out the common parts of a one-task panel from a Look and gives its kinds helpers for
 * showing, hiding slots and forgetting the task. The derived kinds use the shared task pointer and
 * async scope.
 */
#include "UI/TaskPanel.h"

#include "Config/TaskConfig.h"
#include "Platform/ILocalisation.h"
#include "UI/RightPanelSlot.h"
#include "UI/StoreHouseUI.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"

namespace Hearthly::Merge::Ui
{

TaskPanel::TaskPanel(const Look& look, Platform::Tweener& tweener, UiController& uiController,
                     ISelectionManager& selection, ITasksSystem& tasksSystem, const ISpritesConfig& sprites,
                     const Platform::ILocalisation& texts, Platform::Scheduler& loop)
    : ControlledPanel(look.Name, tweener, uiController, selection, PanelHeight), _tasksSystem(tasksSystem),
      _sprites(sprites), _texts(texts), _loop(loop)
{
    SetOffsets({8, -PanelHeight}, {-8, 0});
    ShownY = -StoreHouseUI::BarHeight;
    _portrait = &Add<Image>(look.PortraitName);
    _portrait->Place(Anchor::TopLeft, {18, 18}, {look.PortraitSide, look.PortraitSide});
    for (size_t i = 0; i < look.Slots; ++i)
    {
        _slots.push_back(&Add<RightPanelSlot>(look.SlotPrefix + std::to_string(i), sprites));
        // Slots start hidden, so a task with fewer items than slots leaves no empty pictures.
        _slots.back()->Visible = false;
    }
    _button = &Add<Button>(look.ButtonName, texts.GetTranslation(look.ButtonTextKey));
    _button->Place(look.ButtonAnchor, look.ButtonOffset, look.ButtonSize);
    _button->Normal = UiStyle::Green;
    _button->PressedColour = UiStyle::GreenPressed;
    // Half the height rounds the button's ends fully: a height of 60 gives a radius of 30.
    _button->CornerRadius = look.ButtonSize.y * 0.5f;
    _button->FontSize = look.ButtonFontSize;
}

TaskPanel::~TaskPanel() = default;

void TaskPanel::Forget()
{
    // Pending waits go first, so none can bring the panel back up once the task is forgotten.
    _scope.Clear();
    _task = nullptr;
    Hide();
}

void TaskPanel::ShowFor(const Config::TaskConfig* config)
{
    Show();
    // Assigned on every show, so a tutorial task's hold does not carry over to a later ordinary
    // task; a null config counts as ordinary.
    PreventAutoHide = config != nullptr && config->IsTutorial;
}

void TaskPanel::HideSlots()
{
    for (RightPanelSlot* slot : _slots)
    {
        slot->SetVisible(false);
    }
}

} // namespace Hearthly::Merge::Ui
