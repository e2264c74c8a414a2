/*
 * Scales a widget tree to the output and routes pointers, the wheel and presses by name into it.
 * When a widget accepts a pointer's down, a holder record ties that pointer to it until up or
 * cancel, or until an ancestor steals the drag, so later events reach it wherever the pointer is.
 * Hover is kept per pointer in a separate list. Both lists store a raw widget pointer beside a
 * weak token, so a widget destroyed in the meantime is recognised and skipped.
 */
#include "UI/Widgets/UiCanvas.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

using Platform::PointerEvent;
using Platform::PointerPhase;
using Platform::Vector2;

// Each reference side is kept at 1 or more, because Update divides by it.
UiCanvas::UiCanvas(float referenceWidth, float referenceHeight, std::string name)
    : Widget(std::move(name)), _referenceW(std::max(1.0f, referenceWidth)),
      _referenceH(std::max(1.0f, referenceHeight))
{
    _holders.reserve(4);
    _hovers.reserve(4);
}

void UiCanvas::Update(int outputWidth, int outputHeight)
{
    const float w = static_cast<float>(std::max(outputWidth, 1));
    const float h = static_cast<float>(std::max(outputHeight, 1));
    // Fit the reference screen: a wider window gets room at the sides, a taller one below.
    const float scale = std::min(w / _referenceW, h / _referenceH);
    // With a 1000 by 500 reference and a 1500 by 1000 output the scale is min(1.5, 2) = 1.5. The
    // root still covers the whole output, not just the scaled reference.
    Arrange({0, 0, w, h}, scale);
}

void UiCanvas::Render(Platform::IRenderer& renderer)
{
    Update(renderer.OutputWidth(), renderer.OutputHeight());
    Draw(renderer);
}

// Later children are tried before earlier ones, and children before their parent. A widget that
// does not block pointers is passed through, yet its children can still be hit. Being disabled
// plays no part here; callers check that themselves.
Widget* UiCanvas::Topmost(Widget& widget, Vector2 point)
{
    if (!widget.Visible || widget.Alpha <= 0)
    {
        return nullptr;
    }
    widget.LayOutIfStale();
    const bool inside = widget.HitTest(point);
    // Outside a clipping widget its children cannot be hit; children of other widgets may stick
    // out of their parent and still be found.
    if (!widget.ClipsChildren() || inside)
    {
        const auto& children = widget.Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
        {
            if (Widget* hit = Topmost(**it, point))
            {
                return hit;
            }
        }
    }
    return inside && widget.BlocksPointer ? &widget : nullptr;
}

Widget* UiCanvas::WidgetAt(Vector2 point)
{
    return Topmost(*this, point);
}

bool UiCanvas::IsOverInterface(Vector2 point)
{
    return _inputEnabled && WidgetAt(point) != nullptr;
}

UiCanvas::Holder* UiCanvas::HolderOf(int pointerId)
{
    for (Holder& h : _holders)
    {
        if (h.PointerId == pointerId)
        {
            return &h;
        }
    }
    return nullptr;
}

// A holder whose widget is gone does not count as a capture here, although HolderOf still returns
// it and HandlePointer goes on swallowing its moves.
bool UiCanvas::IsCaptured(int pointerId) const
{
    return std::any_of(_holders.begin(), _holders.end(),
                       [&](const Holder& h) { return h.PointerId == pointerId && !h.Alive.expired(); });
}

void UiCanvas::Release(int pointerId)
{
    std::erase_if(_holders, [&](const Holder& h) { return h.PointerId == pointerId; });
}

// Moves one pointer's hover to target, where null or a widget behind a closed gate means nowhere.
// The record is replaced before the events are raised, so a handler that calls back in finds the
// new state.
void UiCanvas::UpdateHover(int pointerId, Widget* target)
{
    if (target != nullptr && !IsGateOpen(*target))
    {
        target = nullptr;
    }
    auto it = std::find_if(_hovers.begin(), _hovers.end(),
                           [&](const Hover& h) { return h.PointerId == pointerId; });
    Widget* previous = nullptr;
    if (it != _hovers.end() && !it->Alive.expired())
    {
        previous = it->Target;
    }
    if (previous == target)
    {
        return;
    }
    if (it != _hovers.end())
    {
        _hovers.erase(it);
    }
    std::weak_ptr<const int> targetAlive;
    if (target)
    {
        targetAlive = target->AliveToken();
        _hovers.push_back({pointerId, target, targetAlive});
    }
    // Handlers may change the tree: the next widget is checked again before its call.
    if (previous)
    {
        previous->PointerExited.Raise();
    }
    if (target && !targetAlive.expired())
    {
        target->PointerEntered.Raise();
    }
}

bool UiCanvas::HandlePointer(const PointerEvent& event)
{
    if (!_inputEnabled)
    {
        return false;
    }
    switch (event.Phase)
    {
    case PointerPhase::Down:
    {
        if (HolderOf(event.PointerId))
        {
            // An up we never saw: let the old holder go first.
            Holder old = *HolderOf(event.PointerId);
            // This erases the record, which is why the old holder was copied first.
            Release(event.PointerId);
            if (!old.Alive.expired() && !old.Inert)
            {
                old.Target->OnPointerCancel();
            }
        }
        Widget* target = WidgetAt(event.Position);
        UpdateHover(event.PointerId, target);
        if (!target)
        {
            return false;
        }
        const auto alive = target->AliveToken();
        if (!target->IsEnabledInTree() || !IsGateOpen(*target))
        {
            // A disabled widget still stops the pointer, to its end; it just does nothing with it.
            _holders.push_back({event.PointerId, target, alive, event, true});
        }
        else if (target->OnPointerDown(event) && !alive.expired())
        {
            _holders.push_back({event.PointerId, target, alive, event, false});
        }
        // The down counts as taken even when the widget declined it and no holder was stored.
        return true;
    }
    case PointerPhase::Move:
    {
        UpdateHover(event.PointerId, WidgetAt(event.Position));
        Holder* holder = HolderOf(event.PointerId);
        if (!holder)
        {
            return false;
        }
        if (holder->Inert || holder->Alive.expired())
        {
            // Its widget is gone or disabled: the gesture is still the interface's to its end.
            holder->Inert = true;
            return true;
        }
        // A scroll list takes a drag over from the button it started on.
        for (Widget* up = holder->Target->Parent(); up; up = up->Parent())
        {
            if (up->StealsDrag(holder->Down.Position, event.Position))
            {
                Widget* from = holder->Target;
                const PointerEvent down = holder->Down;
                // The record names the new widget before either callback runs. The list then
                // receives the original down event, so its drag is measured from where the pointer
                // first went down, and the current move follows below.
                holder->Target = up;
                holder->Alive = up->AliveToken();
                from->OnPointerCancel();
                up->OnPointerDown(down);
                break;
            }
        }
        // Looked up again, because the callbacks above may have changed the holder list and left
        // the earlier pointer stale.
        if (Holder* h = HolderOf(event.PointerId); h && !h->Alive.expired())
        {
            h->Target->OnPointerMove(event);
        }
        return true;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel:
    {
        Holder* holder = HolderOf(event.PointerId);
        if (event.Device == Platform::PointerDevice::Touch)
        {
            UpdateHover(event.PointerId, nullptr); // a lifted finger hovers nowhere
        }
        if (!holder)
        {
            return false;
        }
        // Copied and erased before the widget is told: if its handler cancels all pointers, this
        // gesture is no longer in the list and cannot be cancelled after its up.
        const Holder released = *holder;
        Release(event.PointerId);
        if (!released.Alive.expired() && !released.Inert)
        {
            // Pressed before the gate closed: it lets go without acting.
            if (event.Phase == PointerPhase::Up && IsGateOpen(*released.Target))
            {
                // A widget hidden while held gets its up as if the pointer were outside, whatever
                // the position.
                released.Target->OnPointerUp(event, released.Target->IsVisibleInTree() &&
                                                        released.Target->HitTest(event.Position));
            }
            else
            {
                released.Target->OnPointerCancel();
            }
        }
        return true;
    }
    }
    return false;
}

bool UiCanvas::HandleScroll(const Platform::ScrollEvent& event)
{
    if (!_inputEnabled)
    {
        return false;
    }
    Widget* target = WidgetAt(event.Position);
    // The wheel climbs from the topmost widget through its parents until an enabled one with an
    // open gate takes it.
    for (Widget* w = target; w; w = w->Parent())
    {
        if (w->IsEnabledInTree() && IsGateOpen(*w) && w->OnScroll(event))
        {
            return true;
        }
    }
    // Over the interface, the wheel never zooms the board beneath.
    return target != nullptr;
}

void UiCanvas::CancelPointers()
{
    // Taken out of the member first, so that a cancel handler calling back into the canvas does
    // not change the list being walked.
    const std::vector<Holder> holders = std::move(_holders);
    _holders.clear();
    for (const Holder& h : holders)
    {
        if (!h.Alive.expired() && !h.Inert)
        {
            h.Target->OnPointerCancel();
        }
    }
    // Hovers are dropped without raising PointerExited.
    _hovers.clear();
}

void UiCanvas::SetInputEnabled(bool enabled)
{
    // Held pointers are cancelled now, since with input off HandlePointer returns before it looks
    // at their ups.
    if (!enabled)
    {
        CancelPointers();
    }
    _inputEnabled = enabled;
}

namespace
{
// The first widget of that name that can be pressed now, else the first of that name.
Widget* Pressable(Widget& root, std::string_view name, Widget*& firstNamed)
{
    if (root.Name() == name)
    {
        // Set once for the whole recursion; PressByName uses it to tell why nothing of that name
        // could be pressed.
        if (!firstNamed)
        {
            firstNamed = &root;
        }
        if (root.IsVisibleInTree() && root.IsEnabledInTree())
        {
            return &root;
        }
    }
    for (const auto& child : root.Children())
    {
        if (Widget* found = Pressable(*child, name, firstNamed))
        {
            return found;
        }
    }
    return nullptr;
}
} // namespace

// Returns an empty string when the press was taken, otherwise the reason it was not. The first
// failing check gives the reason, so a widget both hidden and disabled is reported as not shown.
std::string UiCanvas::PressByName(std::string_view name)
{
    Widget* firstNamed = nullptr;
    Widget* widget = Pressable(*this, name, firstNamed);
    if (!widget)
    {
        widget = firstNamed;
    }
    if (!widget)
    {
        return "no interface element is named \"" + std::string(name) + "\"";
    }
    if (!widget->IsVisibleInTree())
    {
        return "\"" + std::string(name) + "\" is not shown";
    }
    if (!widget->IsEnabledInTree())
    {
        return "\"" + std::string(name) + "\" is disabled";
    }
    if (!IsGateOpen(*widget))
    {
        return "\"" + std::string(name) + "\" is blocked";
    }
    if (!widget->Press())
    {
        return "\"" + std::string(name) + "\" cannot be pressed";
    }
    return {};
}

} // namespace Hearthly::Merge::Ui
