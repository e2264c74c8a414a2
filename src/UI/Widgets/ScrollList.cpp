/*
 * Stacks the visible children below each other, shifted by a scroll offset, and clips them to the
 * list's rectangle. The offset is kept in reference units, so pointer distances in pixels are
 * divided by the layout scale first. Dragging, the wheel and ScrollToItem change only the offset;
 * the children move at the next LayoutChildren, which also clamps the offset again.
 */
#include "UI/Widgets/ScrollList.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge::Ui
{

using Platform::RectF;

ScrollList::ScrollList(std::string name) : Widget(std::move(name))
{
    BlocksPointer = true;
}

float ScrollList::ContentHeight() const
{
    // Three visible items of 50 with the default padding and spacing give 16 + 150 + 16 = 182.
    float height = Padding * 2;
    bool first = true;
    for (const auto& child : Children())
    {
        if (!child->Visible)
        {
            continue;
        }
        height += std::max(0.0f, child->DeclaredSize().y) + (first ? 0 : Spacing);
        first = false;
    }
    return height;
}

float ScrollList::ViewportHeight() const
{
    // A scale of 0 would divide by zero.
    const float scale = LayoutScale() > 0 ? LayoutScale() : 1;
    return ScreenRect().H / scale;
}

float ScrollList::MaxScroll() const
{
    return std::max(0.0f, ContentHeight() - ViewportHeight());
}

void ScrollList::SetScrollOffset(float offset)
{
    _offset = std::isnan(offset) ? 0.0f : std::clamp(offset, 0.0f, MaxScroll());
}

// The index counts visible children only, and one past the last does nothing.
void ScrollList::ScrollToItem(size_t index)
{
    float top = Padding;
    size_t visibleIndex = 0;
    for (const auto& child : Children())
    {
        if (!child->Visible)
        {
            continue;
        }
        const float height = std::max(0.0f, child->DeclaredSize().y);
        if (visibleIndex == index)
        {
            if (top < _offset)
            {
                SetScrollOffset(top - Padding);
            }
            else if (top + height > _offset + ViewportHeight())
            {
                // In a 200 unit window at offset 0, item 4 of height 50 has its top at 240 by
                // default, so the offset becomes 240 + 50 + 8 - 200 = 98.
                SetScrollOffset(top + height + Padding - ViewportHeight());
            }
            return;
        }
        top += height + Spacing;
        ++visibleIndex;
    }
}

void ScrollList::LayoutChildren()
{
    SetScrollOffset(_offset); // the window or the content may have changed
    const float scale = LayoutScale();
    const RectF& r = ScreenRect();
    float y = r.Y + (Padding - _offset) * scale;
    for (const auto& child : Children())
    {
        if (!child->Visible)
        {
            continue;
        }
        const float height = std::max(0.0f, child->DeclaredSize().y) * scale;
        const RectF slot{r.X + Padding * scale, y, std::max(0.0f, r.W - 2 * Padding * scale), height};
        // Arrange skips the child's anchors: only its declared height counts, and the list decides
        // position and width.
        child->Arrange(slot, scale);
        y += height + Spacing * scale;
    }
}

void ScrollList::DrawSelf(Platform::IRenderer& renderer, float alpha)
{
    if (Background.A > 0)
    {
        renderer.FillRect(ScreenRect(), Background.WithAlpha(alpha), CornerRadius * LayoutScale());
    }
}

void ScrollList::DrawChildren(Platform::IRenderer& renderer, float alpha)
{
    const RectF& view = ScreenRect();
    renderer.PushClip(view);
    for (const auto& child : Children())
    {
        const RectF& r = child->ScreenRect();
        if (r.Bottom() >= view.Y && r.Y <= view.Bottom())
        {
            child->Draw(renderer, alpha);
        }
    }
    renderer.PopClip();
}

bool ScrollList::OnPointerDown(const Platform::PointerEvent& event)
{
    _dragging = true;
    _dragStartY = event.Position.y;
    _dragStartOffset = _offset;
    return true;
}

void ScrollList::OnPointerMove(const Platform::PointerEvent& event)
{
    if (_dragging && LayoutScale() > 0)
    {
        // Measured from the press, not from the last move: 30 pixels upward at scale 2 adds 15
        // units to the starting offset.
        SetScrollOffset(_dragStartOffset + (_dragStartY - event.Position.y) / LayoutScale());
    }
}

void ScrollList::OnPointerUp(const Platform::PointerEvent& event, bool)
{
    // The last position still counts, so it is applied before the drag ends.
    OnPointerMove(event);
    _dragging = false;
}

void ScrollList::OnPointerCancel()
{
    _dragging = false;
}

bool ScrollList::StealsDrag(Platform::Vector2 downAt, Platform::Vector2 now) const
{
    // Only vertical movement counts, and content that fits never takes a drag. The threshold grows
    // with the scale: 10 units at scale 2 are 20 pixels.
    return MaxScroll() > 0 && std::abs(now.y - downAt.y) >= DragThreshold * LayoutScale();
}

bool ScrollList::OnScroll(const Platform::ScrollEvent& event)
{
    if (MaxScroll() <= 0)
    {
        // Refusing lets the canvas offer the wheel to an ancestor.
        return false;
    }
    // A positive delta goes back towards the top: from 100, one notch leads to 40.
    SetScrollOffset(_offset - event.Delta.y * WheelStep);
    return true;
}

} // namespace Hearthly::Merge::Ui
