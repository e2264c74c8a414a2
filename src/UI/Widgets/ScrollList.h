#pragma once

#include "UI/Widgets/Widget.h"

#include <cstddef>

namespace Hearthly::Merge::Ui
{

// A vertical list: its children are stacked top to bottom at the list's width, each as
// tall as its declared size, and scrolled by dragging or the wheel. Only what lies in
// the list's rectangle is drawn or hit. A drag that starts on a button in the list
// scrolls the list once it has moved DragThreshold, and the button does not click.
class ScrollList : public Widget
{
  public:
    explicit ScrollList(std::string name = {});

    float Spacing = 8;        // reference units between items
    float Padding = 8;        // reference units around the items
    float WheelStep = 60;     // reference units per wheel notch
    float DragThreshold = 10; // reference units before a drag scrolls
    Platform::Color Background = Platform::Color::Transparent();
    float CornerRadius = 12;

    // How far the content is scrolled up, in reference units, 0..MaxScroll().
    float ScrollOffset() const { return _offset; }
    void SetScrollOffset(float offset);
    float MaxScroll() const;
    float ContentHeight() const;
    // Scrolls just enough for the item to be fully in view.
    void ScrollToItem(size_t index);

    bool ClipsChildren() const override { return true; }
    bool OnPointerDown(const Platform::PointerEvent& event) override;
    void OnPointerMove(const Platform::PointerEvent& event) override;
    void OnPointerUp(const Platform::PointerEvent& event, bool inside) override;
    void OnPointerCancel() override;
    bool StealsDrag(Platform::Vector2 downAt, Platform::Vector2 now) const override;
    bool OnScroll(const Platform::ScrollEvent& event) override;

  protected:
    void LayoutChildren() override;
    void DrawSelf(Platform::IRenderer& renderer, float alpha) override;
    void DrawChildren(Platform::IRenderer& renderer, float alpha) override;

  private:
    float ViewportHeight() const;

    float _offset = 0;
    bool _dragging = false;
    float _dragStartY = 0;
    float _dragStartOffset = 0;
};

} // namespace Hearthly::Merge::Ui
