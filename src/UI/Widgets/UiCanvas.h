#pragma once

#include "UI/Widgets/Widget.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Merge::Ui
{

// The root of an interface tree: lays it out for the window (a portrait reference
// screen scaled to fit), draws it and routes pointers to it. A pointer that lands on
// a pointer-blocking widget belongs to the interface until it goes up; every other
// pointer is left for the board.
class UiCanvas : public Widget
{
  public:
    explicit UiCanvas(float referenceWidth = 540, float referenceHeight = 960, std::string name = "canvas");

    // Lays the tree out for an output of that many pixels.
    void Update(int outputWidth, int outputHeight);
    // Update for the renderer's output, then draw.
    void Render(Platform::IRenderer& renderer);
    float UiScale() const { return LayoutScale(); }
    float ReferenceWidth() const { return _referenceW; }
    float ReferenceHeight() const { return _referenceH; }

    // True when the interface took the event, so the board must not see it.
    bool HandlePointer(const Platform::PointerEvent& event);
    bool HandleScroll(const Platform::ScrollEvent& event);
    // A visible pointer-blocking widget is under the point.
    bool IsOverInterface(Platform::Vector2 point);
    bool IsCaptured(int pointerId) const;
    // The topmost visible pointer-blocking widget under the point, or nullptr.
    Widget* WidgetAt(Platform::Vector2 point);
    // Lets go of every pointer (focus lost, scene change): holders get a cancel.
    void CancelPointers();
    // While off, the interface ignores pointers and lets them all through.
    void SetInputEnabled(bool enabled);
    bool InputEnabled() const { return _inputEnabled; }
    // Widgets the gate refuses act as disabled ones: they stop a pointer and do nothing with it,
    // are never hovered, scrolled or pressed. Without a gate every widget takes part.
    using InputGate = std::function<bool(const Widget&)>;
    void SetInputGate(InputGate gate) { _gate = std::move(gate); }
    bool IsGateOpen(const Widget& widget) const { return !_gate || _gate(widget); }

    // Presses the widget of that name as a tap would. Returns an empty string when it
    // was pressed, otherwise why not (unknown name, hidden, disabled, not pressable).
    std::string PressByName(std::string_view name);

  private:
    struct Holder
    {
        int PointerId = 0;
        Widget* Target = nullptr;
        std::weak_ptr<const int> Alive;
        Platform::PointerEvent Down;
        bool Inert = false; // taken by a disabled widget: swallowed, not delivered
    };
    struct Hover
    {
        int PointerId = 0;
        Widget* Target = nullptr;
        std::weak_ptr<const int> Alive;
    };

    Widget* Topmost(Widget& widget, Platform::Vector2 point);
    Holder* HolderOf(int pointerId);
    void Release(int pointerId);
    void UpdateHover(int pointerId, Widget* target);

    float _referenceW;
    float _referenceH;
    bool _inputEnabled = true;
    InputGate _gate;
    std::vector<Holder> _holders;
    std::vector<Hover> _hovers;
};

} // namespace Hearthly::Merge::Ui
