#pragma once

#include "Platform/Tween/Tweener.h"
#include "UI/Widgets/IHidableWindow.h"
#include "UI/Widgets/Panel.h"
#include "UI/Widgets/Widget.h"

namespace Hearthly::Merge::Ui
{

// A modal window: a dimmed full-screen backdrop that stops every pointer, with a
// content panel in the middle. It fades in to show and out to hide, and starts hidden.
class Window : public Widget, public IHidableWindow
{
  public:
    Window(std::string name, Platform::Tweener& tweener, Platform::Vector2 contentSize = {480, 640});
    ~Window() override;

    Platform::Color Backdrop = {0, 0, 0, 140};
    float FadeMs = 250;
    // A tap on the backdrop, outside the content, hides the window.
    bool HideOnBackdropTap = false;

    Panel& Content() { return *_content; }

    bool IsOpen() const override { return _open; }
    // Starts the fade in and raises Opened; nothing when already open.
    void Show() override;
    // Starts the fade out and raises Closed; nothing when already closed.
    void Hide() override;
    Platform::Event<>& Opened() override { return _opened; }
    Platform::Event<>& Closed() override { return _closed; }

    void OnPointerUp(const Platform::PointerEvent& event, bool inside) override;
    bool Press() override;

  protected:
    void DrawSelf(Platform::IRenderer& renderer, float alpha) override;

  private:
    Platform::Tweener& _tweener;
    Panel* _content;
    bool _open = false;
    Platform::Event<> _opened;
    Platform::Event<> _closed;
};

} // namespace Hearthly::Merge::Ui
