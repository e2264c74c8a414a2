/*
 * Builds and walks the interface tree: parents own their children, and a child keeps a raw pointer
 * back. Layout turns anchors and offsets into a pixel rectangle, stores it with the scale, then
 * hands both to the children, so a parent is placed before them. Drawing and hit tests read that
 * stored rectangle, so they see the last layout rather than later changes to anchors or offsets.
 * Hidden widgets postpone their children's layout until they are shown. The pointer and press
 * handlers here are neutral defaults for derived widgets to override.
 */
#include "UI/Widgets/Widget.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

using Platform::RectF;
using Platform::Vector2;

namespace
{
Vector2 AnchorPoint(Anchor anchor)
{
    switch (anchor)
    {
    case Anchor::TopLeft:
        return {0, 0};
    case Anchor::Top:
        return {0.5f, 0};
    case Anchor::TopRight:
        return {1, 0};
    case Anchor::Left:
        return {0, 0.5f};
    case Anchor::Center:
        return {0.5f, 0.5f};
    case Anchor::Right:
        return {1, 0.5f};
    case Anchor::BottomLeft:
        return {0, 1};
    case Anchor::Bottom:
        return {0.5f, 1};
    case Anchor::BottomRight:
        return {1, 1};
    }
    return {0, 0};
}
} // namespace

// The token's value is irrelevant; its lifetime matters. The widget holds the shared pointer, so
// weak copies from AliveToken expire when the widget is destroyed.
Widget::Widget(std::string name) : _name(std::move(name)), _alive(std::make_shared<const int>(0))
{
}

Widget::~Widget() = default;

Widget& Widget::AddChild(std::unique_ptr<Widget> child)
{
    child->_parent = this;
    _children.push_back(std::move(child));
    return *_children.back();
}

std::unique_ptr<Widget> Widget::RemoveChild(const Widget& child)
{
    auto it =
        std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == _children.end())
    {
        return nullptr;
    }
    // Ownership is moved out before the erase, which then destroys just an empty pointer. Erasing
    // first would delete the widget that is about to be returned.
    std::unique_ptr<Widget> removed = std::move(*it);
    _children.erase(it);
    removed->_parent = nullptr;
    return removed;
}

void Widget::ClearChildren()
{
    _children.clear();
}

// Compares this widget before its children, so with duplicate names an ancestor wins over its
// descendants and an earlier sibling's subtree over a later one.
Widget* Widget::FindByName(std::string_view name)
{
    if (_name == name)
    {
        return this;
    }
    for (auto& child : _children)
    {
        if (Widget* found = child->FindByName(name))
        {
            return found;
        }
    }
    return nullptr;
}

void Widget::SetAnchors(Vector2 min, Vector2 max)
{
    _anchorMin = min;
    _anchorMax = max;
}

void Widget::SetOffsets(Vector2 min, Vector2 max)
{
    _offsetMin = min;
    _offsetMax = max;
}

void Widget::Place(Anchor anchor, Vector2 position, Vector2 size)
{
    const Vector2 a = AnchorPoint(anchor);
    _anchorMin = a;
    _anchorMax = a;
    // Both anchors are the same point, so the offsets alone carry the size. Anchor::Bottom with
    // position {0, -20} and size {200, 80} has a = {0.5, 1}, giving offsets {-100, -100} to {100,
    // -20}.
    _offsetMin = {position.x - a.x * size.x, position.y - a.y * size.y};
    _offsetMax = _offsetMin + size;
}

void Widget::Stretch(float left, float top, float right, float bottom)
{
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _offsetMin = {left, top};
    // Offsets grow to the right and downward, so the right and bottom margins are negated to pull
    // those edges inward.
    _offsetMax = {-right, -bottom};
}

bool Widget::IsVisibleInTree() const
{
    for (const Widget* w = this; w; w = w->_parent)
    {
        if (!w->Visible)
        {
            return false;
        }
    }
    return true;
}

bool Widget::IsEnabledInTree() const
{
    for (const Widget* w = this; w; w = w->_parent)
    {
        if (!w->Enabled)
        {
            return false;
        }
    }
    return true;
}

RectF Widget::ComputeRect(const RectF& parent, float scale) const
{
    // Anchors are fractions of the parent's pixel size, while offsets are reference units and need
    // the scale. With a parent at X 100, W 400, anchor 0.5, offset -50 and scale 2, the edge lands
    // at 100 + 200 - 100 = 200.
    const float left = parent.X + _anchorMin.x * parent.W + _offsetMin.x * scale;
    const float top = parent.Y + _anchorMin.y * parent.H + _offsetMin.y * scale;
    const float right = parent.X + _anchorMax.x * parent.W + _offsetMax.x * scale;
    const float bottom = parent.Y + _anchorMax.y * parent.H + _offsetMax.y * scale;
    // Margins larger than the parent would make the edges cross; the size then becomes zero
    // instead of negative.
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

void Widget::Arrange(const RectF& rect, float scale)
{
    RectF r = rect;
    r.X += Translation.x * scale;
    r.Y += Translation.y * scale;
    if (Scale != 1)
    {
        const float s = std::max(0.0f, Scale);
        const float cx = r.CenterX();
        const float cy = r.CenterY();
        // Shrinks or grows around the centre: a 100 x 40 rectangle at scale 0.5 becomes 50 x 20
        // and moves in by 25 and 10.
        r = {cx - r.W * s * 0.5f, cy - r.H * s * 0.5f, r.W * s, r.H * s};
    }
    _rect = r;
    _scale = scale;
    // A hidden subtree is laid out when it next shows (or is hit), not every frame.
    if (!Visible)
    {
        // The widget's own rectangle is already up to date here; the flag records that its
        // children still have to follow.
        _childrenStale = true;
        return;
    }
    _childrenStale = false;
    LayoutChildren();
}

void Widget::LayOutIfStale()
{
    if (_childrenStale && Visible)
    {
        _childrenStale = false;
        LayoutChildren();
    }
}

void Widget::LayoutChildren()
{
    for (auto& child : _children)
    {
        child->Layout(_rect, _scale);
    }
}

void Widget::Layout(const RectF& parent, float scale)
{
    Arrange(ComputeRect(parent, scale), scale);
}

void Widget::Draw(Platform::IRenderer& renderer, float parentAlpha)
{
    // Opacity multiplies down the tree: 0.5 under a parent at 0.5 draws at 0.25. At zero the whole
    // subtree is skipped.
    const float alpha = parentAlpha * std::clamp(Alpha, 0.0f, 1.0f);
    if (!Visible || alpha <= 0)
    {
        return;
    }
    // A widget made visible after the last layout still has children with old rectangles, so they
    // are placed before anything is drawn.
    LayOutIfStale();
    DrawSelf(renderer, alpha);
    DrawChildren(renderer, alpha);
}

void Widget::DrawSelf(Platform::IRenderer&, float)
{
}

void Widget::DrawChildren(Platform::IRenderer& renderer, float alpha)
{
    for (auto& child : _children)
    {
        child->Draw(renderer, alpha);
    }
}

bool Widget::HitTest(Vector2 point) const
{
    return _rect.Contains(point.x, point.y);
}

bool Widget::OnPointerDown(const Platform::PointerEvent&)
{
    return BlocksPointer;
}

void Widget::OnPointerMove(const Platform::PointerEvent&)
{
}

void Widget::OnPointerUp(const Platform::PointerEvent&, bool)
{
}

void Widget::OnPointerCancel()
{
}

bool Widget::StealsDrag(Vector2, Vector2) const
{
    return false;
}

bool Widget::OnScroll(const Platform::ScrollEvent&)
{
    return false;
}

bool Widget::Press()
{
    return false;
}

} // namespace Hearthly::Merge::Ui
