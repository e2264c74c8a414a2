#pragma once

#include "Platform/AsyncScope.h"
#include "UI/ControlledPanel.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
class ILocalisation;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class BaseTaskModel;
class ISpritesConfig;
class ITasksSystem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Config
{
class TaskConfig;
}

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class RightPanelSlot;

// A bottom panel about one task that comes up by itself after a short wait: a portrait, a row of
// item pictures and one green button. It keeps the board's selection when it goes, and a tutorial
// task keeps it up while the player touches the board. The rewards panel and the task-ready panel
// are its kinds.
class TaskPanel : public ControlledPanel
{
  public:
    static constexpr float PanelHeight = 260;

    // The widgets' names and the button's place; each kind lays the panel out its own way.
    struct Look
    {
        std::string Name;
        std::string PortraitName;
        float PortraitSide = 90;
        // The slots are named SlotPrefix + index.
        std::string SlotPrefix;
        size_t Slots = 3;
        std::string ButtonName;
        std::string ButtonTextKey;
        Anchor ButtonAnchor = Anchor::Bottom;
        Platform::Vector2 ButtonOffset;
        Platform::Vector2 ButtonSize;
        float ButtonFontSize = 24;
    };

    TaskPanel(const Look& look, Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
              ITasksSystem& tasksSystem, const ISpritesConfig& sprites, const Platform::ILocalisation& texts,
              Platform::Scheduler& loop);
    ~TaskPanel() override;

    BaseTaskModel* Task() const { return _task; }
    // The tasks system lets its models go: the panel drops a pending show, forgets its task and
    // goes down.
    virtual void Forget();

  protected:
    // Not about a board item: a tap on the board that replaces it keeps its selection.
    bool ClearsSelectionOnHide() const override { return false; }
    // Comes up; a tutorial task (config given) keeps it up through the player's board taps.
    void ShowFor(const Config::TaskConfig* config);
    RightPanelSlot& Slot(size_t index) { return *_slots[index]; }
    const std::vector<RightPanelSlot*>& AllSlots() const { return _slots; }
    void HideSlots();

    ITasksSystem& _tasksSystem;
    const ISpritesConfig& _sprites;
    const Platform::ILocalisation& _texts;
    Platform::Scheduler& _loop;
    Image* _portrait;
    Button* _button;
    BaseTaskModel* _task = nullptr;
    // The waits before coming up, and payments under way.
    Platform::AsyncScope _scope;

  private:
    std::vector<RightPanelSlot*> _slots;
};

} // namespace Hearthly::Merge::Ui
