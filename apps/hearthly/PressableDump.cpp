#include "PressableDump.h"

#include "UI/UiController.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/UiCanvas.h"
#include "UI/Widgets/Window.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Hearthly::Merge::App
{

namespace
{

// What a press acts on: a button, or a window that a tap on its backdrop closes.
bool TakesPress(const Ui::Widget& widget)
{
    if (dynamic_cast<const Ui::Button*>(&widget) != nullptr)
    {
        return true;
    }
    const auto* window = dynamic_cast<const Ui::Window*>(&widget);
    return window != nullptr && window->HideOnBackdropTap;
}

void Collect(const Ui::Widget& widget, const std::function<bool(const Ui::Widget&)>& pressable,
             std::vector<std::string>& names)
{
    if (!widget.Visible)
    {
        return; // nothing under a hidden widget shows
    }
    if (!widget.Name().empty() && widget.IsEnabledInTree() && TakesPress(widget) && pressable(widget) &&
        std::find(names.begin(), names.end(), widget.Name()) == names.end())
    {
        names.push_back(widget.Name());
    }
    for (const auto& child : widget.Children())
    {
        Collect(*child, pressable, names);
    }
}

nlohmann::ordered_json ToJson(const std::vector<std::string>& names)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const std::string& name : names)
    {
        out.push_back(name);
    }
    return out;
}

} // namespace

nlohmann::ordered_json PressableDump::Names(Ui::UiController& ui)
{
    Ui::UiCanvas& canvas = ui.Canvas();
    std::vector<std::string> names;
    // As UiController::PressByName decides: the canvas's gate, and a blocked interface lets through
    // only what stands over its blocker.
    Collect(canvas,
            [&ui, &canvas](const Ui::Widget& widget)
            { return canvas.IsGateOpen(widget) && (!ui.IsUiBlocked() || ui.IsAboveBlocker(widget)); },
            names);
    return ToJson(names);
}

nlohmann::ordered_json PressableDump::Names(const Ui::UiCanvas& canvas)
{
    std::vector<std::string> names;
    Collect(canvas, [&canvas](const Ui::Widget& widget) { return canvas.IsGateOpen(widget); }, names);
    return ToJson(names);
}

} // namespace Hearthly::Merge::App
