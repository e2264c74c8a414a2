#pragma once

#include "Platform/Event.h"
#include "UI/RightPanelCardView.h"

namespace Hearthly::Merge
{
class BaseTaskModel;
class IFindSelect;
class ITasksSystem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class TaskProgress;
class UiController;

// A card of the tasks strip for one task: it shows what the task asks and how far it has got, and
// exactly one of find (not ready yet, or the task completes itself), complete (ready) and the done
// mark (executed). Each task kind fills it in its own class.
class BaseRightPanelElement : public RightPanelCardView
{
  public:
    struct Services
    {
        ITasksSystem& TasksSystem;
        // May be null: the find button then only hides nothing.
        IFindSelect* FindSelect;
        UiController& Ui;
        const TaskProgress& Progress;
        const ISpritesConfig& Sprites;
        const Platform::ILocalisation& Texts;
    };

    explicit BaseRightPanelElement(Services services);
    ~BaseRightPanelElement() override;

    // Fills the card for the task and listens to it.
    virtual void Show(BaseTaskModel& task);
    // The per-frame refresh of the progress and (for most kinds) the parts.
    virtual void Refresh();
    // Forgets the task's events.
    void DeInit();

    void ButtonFindClicked();
    void ButtonExecuteClicked();

    BaseTaskModel* Task() const { return _tm; }

  protected:
    // Stops following the task's readiness (a card without task buttons).
    void ForgetTaskEvents() { _taskEvents.Clear(); }
    // The slots and counts of the kind.
    virtual void Fill(BaseTaskModel& task) = 0;
    // Whether the per-frame refresh sets the parts (the remove card's change only on the task's events).
    virtual bool RefreshesEachFrame() const { return true; }
    void UpdateParts();

    Services _s;
    BaseTaskModel* _tm = nullptr;

  private:
    Platform::Subscriptions _taskEvents;
    Platform::Subscriptions _buttons;
};

} // namespace Hearthly::Merge::Ui
