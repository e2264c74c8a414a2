#pragma once

#include "Platform/Tween/Tweener.h"
#include "UI/Widgets/IHidableWindow.h"
#include "UI/Widgets/Panel.h"

namespace Hearthly::Merge::Ui
{

// A panel that slides up from the bottom edge to show and back down to hide. It
// starts hidden, below the screen. Which panels may be up together is the interface
// controller's business; this class only slides.
class HidablePanel : public Panel, public IHidableWindow
{
  public:
    // height: the panel's height in reference units; it spans the parent's width.
    HidablePanel(std::string name, Platform::Tweener& tweener, float height = 300);
    ~HidablePanel() override;

    // Vertical slide positions (Translation.y, reference units, downward positive).
    float ShownY = 0;
    float HiddenY;
    float SlideMs = 1000;

    bool IsOpen() const override { return !_hidden; }
    bool IsHidden() const { return _hidden; }
    // Starts the slide up and raises Opened; nothing when already shown.
    void Show() override;
    // Starts the slide down and raises Closed; nothing when already hidden.
    void Hide() override;
    // Puts the panel at its hidden place at once, without events.
    void SnapHidden();
    // A panel on its way down is put away at once (nothing when it is up).
    void FinishHiding();
    Platform::Event<>& Opened() override { return _opened; }
    Platform::Event<>& Closed() override { return _closed; }

  protected:
    Platform::Tweener& Tweens() { return _tweener; }

  private:
    Platform::Tweener& _tweener;
    bool _hidden = true;
    Platform::Event<> _opened;
    Platform::Event<> _closed;
};

} // namespace Hearthly::Merge::Ui
