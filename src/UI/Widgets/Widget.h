#pragma once

#include "Platform/Event.h"
#include "Platform/IRenderer.h"
#include "Platform/InputEvents.h"
#include "Platform/Vector.h"
#include "UI/Widgets/Anchor.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Hearthly::Merge::Ui
{

// A node of the interface tree. Its rectangle is given relative to its parent in
// reference units (a 540 x 960 portrait screen); the canvas scales them to pixels so
// the layout keeps its shape on any window. Children are drawn after (over) their
// parent, later children over earlier ones; pointers reach the topmost first.
class Widget
{
  public:
    explicit Widget(std::string name = {});
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // A stable name ("hud.storage") that scripts and tests find and press widgets by.
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    template <typename T, typename... Args> T& Add(Args&&... args)
    {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *child;
        AddChild(std::move(child));
        return added;
    }
    // Takes a widget that has no parent (RemoveChild hands one back) as the last child.
    Widget& AddChild(std::unique_ptr<Widget> child);
    // Detaches a child and hands it back (nullptr when it is not a child).
    std::unique_ptr<Widget> RemoveChild(const Widget& child);
    void ClearChildren();
    Widget* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<Widget>>& Children() const { return _children; }
    // This widget or the first descendant with that name, depth first in child order.
    Widget* FindByName(std::string_view name);
    template <typename T> T* FindByName(std::string_view name) { return dynamic_cast<T*>(FindByName(name)); }

    // Layout, in reference units. Anchors are fractions of the parent (0,0 top left,
    // 1,1 bottom right); offsets move the widget's corners from its anchors.
    void SetAnchors(Platform::Vector2 min, Platform::Vector2 max);
    void SetOffsets(Platform::Vector2 min, Platform::Vector2 max);
    // Pins the widget's anchor point to the parent's same point, moved by position
    // (x to the right, y downward): Place(Anchor::Bottom, {0, -20}, {200, 80}) sits
    // 20 units above the parent's bottom edge, centred.
    void Place(Anchor anchor, Platform::Vector2 position, Platform::Vector2 size);
    // Fills the parent, less the margins.
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // The size the offsets give when both anchors are the same point (reference units).
    Platform::Vector2 DeclaredSize() const { return _offsetMax - _offsetMin; }

    // Animatable: an extra move (reference units), a scale about the centre, an
    // opacity that multiplies down the tree.
    Platform::Vector2 Translation;
    float Scale = 1;
    float Alpha = 1;
    bool Visible = true;
    bool Enabled = true;
    // Pointers that hit this widget stop here and never reach the board.
    bool BlocksPointer = false;

    bool IsVisibleInTree() const;
    bool IsEnabledInTree() const;
    // Where the last layout put the widget, in output pixels.
    const Platform::RectF& ScreenRect() const { return _rect; }
    // Pixels per reference unit in the last layout.
    float LayoutScale() const { return _scale; }

    // Lays the widget out in its parent's rectangle, then its children in its own.
    virtual void Layout(const Platform::RectF& parent, float scale);
    // Puts the widget exactly at rect (before its translation and scale), for containers
    // that place their children themselves, and lays out its children.
    void Arrange(const Platform::RectF& rect, float scale);
    // Lays out the children of a widget shown since its last layout (a hidden widget's children
    // are not laid out).
    void LayOutIfStale();
    void Draw(Platform::IRenderer& renderer, float parentAlpha = 1);

    // Pointer handling, called by the canvas.
    virtual bool HitTest(Platform::Vector2 point) const;
    // Children outside this widget's rectangle are neither drawn nor hit.
    virtual bool ClipsChildren() const { return false; }
    // True: the widget keeps the pointer until it goes up.
    virtual bool OnPointerDown(const Platform::PointerEvent& event);
    virtual void OnPointerMove(const Platform::PointerEvent& event);
    virtual void OnPointerUp(const Platform::PointerEvent& event, bool inside);
    virtual void OnPointerCancel();
    // An ancestor of the widget holding a pointer may take the pointer over once it has
    // moved enough (a scroll list under its buttons).
    virtual bool StealsDrag(Platform::Vector2 downAt, Platform::Vector2 now) const;
    virtual bool OnScroll(const Platform::ScrollEvent& event);
    // Acts as a tap would (for scripts); false when the widget cannot be pressed.
    virtual bool Press();

    // A pointer moved onto or off the widget (the topmost pointer-blocking one under it).
    Platform::Event<> PointerEntered;
    Platform::Event<> PointerExited;

    // Lets holders notice that the widget is gone.
    std::weak_ptr<const int> AliveToken() const { return _alive; }

  protected:
    virtual void DrawSelf(Platform::IRenderer& renderer, float alpha);
    virtual void DrawChildren(Platform::IRenderer& renderer, float alpha);
    Platform::RectF ComputeRect(const Platform::RectF& parent, float scale) const;
    // Lays the children out once the widget's own rectangle is known.
    virtual void LayoutChildren();

  private:
    std::string _name;
    Widget* _parent = nullptr;
    std::vector<std::unique_ptr<Widget>> _children;
    Platform::Vector2 _anchorMin{0, 0};
    Platform::Vector2 _anchorMax{1, 1};
    Platform::Vector2 _offsetMin{0, 0};
    Platform::Vector2 _offsetMax{0, 0};
    Platform::RectF _rect;
    float _scale = 1;
    bool _childrenStale = false;
    std::shared_ptr<const int> _alive;
};

} // namespace Hearthly::Merge::Ui
