#pragma once

#include "Platform/Event.h"
#include "UI/AnimatedAppearButton.h"

#include <string>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class Grid;
class IGameMessages;
class ISelectionManager;
class IStorehouse;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class Label;
class Panel;
class UiController;

// The storage button: a drop target for dragged items, with the "{0}/{1}" fill counter (red
// when every slot is used) and a "+1" notice that rises from it when a slot opens.
class ButtonStorage final : public AnimatedAppearButton
{
  public:
    static constexpr const char* ButtonName = "hud.storage";
    // The notice rises this far (reference units) in NoticeDurationMs, fading in NoticeSteps steps.
    static constexpr float NoticeRise = 200 * 0.5f;
    static constexpr float NoticeDurationMs = 2000;
    static constexpr int NoticeSteps = 20;

    ButtonStorage(Platform::Tweener& tweener, UiController& uiController, IStorehouse& storehouse,
                  IGameMessages& gameMessages, const Platform::ILocalisation& localisation,
                  ISelectionManager& selection, Grid& grid);
    ~ButtonStorage() override;

    void Start();
    // Every frame: the fill counter.
    void Refresh();
    // A dragged item was released over the button.
    void ItemDropped();

    const std::string& CounterText() const;
    Platform::Color CounterColour() const;
    bool IsNoticeShown() const;
    float NoticeAlpha() const;
    Platform::Vector3 Pivot() const;

  private:
    void SlotUnlocked();

    UiController& _uiController;
    IStorehouse& _storehouse;
    IGameMessages& _gameMessages;
    const Platform::ILocalisation& _localisation;
    ISelectionManager& _selection;
    Grid& _grid;
    Label* _counter;
    Panel* _notice;
    int32_t _shownUsed = -1;
    int32_t _shownAvailable = -1;
    Platform::ScopedConnection _slotUnlocked;
};

} // namespace Hearthly::Merge::Ui
