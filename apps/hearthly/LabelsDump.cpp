/*
 * Walks the widget tree depth first and collects the texts in sight into one JSON array. Describe
 * starts Visit with the whole renderer output as the visible rectangle. Visit adds a widget's own
 * text before its children's and hands down a rectangle that can only shrink, so the entries
 * follow the tree's order.
 */
#include "LabelsDump.h"

#include "Platform/IRenderer.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Widget.h"

#include <string>

namespace Hearthly::Merge::App
{

namespace
{

// A label without a name of its own is known by its nearest named ancestor.
std::string NameOf(const Ui::Widget& widget)
{
    for (const Ui::Widget* w = &widget; w != nullptr; w = w->Parent())
    {
        if (!w->Name().empty())
        {
            return w->Name();
        }
    }
    return {};
}

void Visit(Ui::Widget& widget, Platform::RectF sight, Platform::IRenderer& renderer, nlohmann::ordered_json& out)
{
    if (!widget.Visible)
    {
        return;
    }
    const Platform::RectF& rect = widget.ScreenRect();
    const bool inSight = !rect.Intersect(sight).IsEmpty();
    const std::string* text = nullptr;
    bool fits = true;
    if (auto* label = dynamic_cast<Ui::Label*>(&widget))
    {
        text = &label->Text;
        // Fitting is measured just for text that will be listed. For the rest the && leaves fits
        // false, but no entry is written from it.
        fits = inSight && !text->empty() && label->Fitted(renderer).Fits;
    }
    else if (auto* button = dynamic_cast<Ui::Button*>(&widget))
    {
        text = &button->Text;
        fits = inSight && !text->empty() && button->FittedText(renderer).Fits;
    }
    if (text != nullptr && !text->empty() && inSight)
    {
        nlohmann::ordered_json entry;
        entry["name"] = NameOf(widget);
        entry["text"] = *text;
        entry["fits"] = fits;
        out.push_back(std::move(entry));
    }
    if (widget.ClipsChildren())
    {
        // Narrowed after the widget's own text was judged, and in a by-value parameter, so
        // siblings keep the wider rectangle. With a clip from y 0 to 100, a child at 120 to 150
        // intersects to nothing and is left out.
        sight = sight.Intersect(rect);
    }
    for (const auto& child : widget.Children())
    {
        Visit(*child, sight, renderer, out);
    }
}

} // namespace

nlohmann::ordered_json LabelsDump::Describe(Ui::Widget& root, Platform::IRenderer& renderer)
{
    nlohmann::ordered_json labels = nlohmann::ordered_json::array();
    const Platform::RectF screen{0, 0, static_cast<float>(renderer.OutputWidth()),
                                 static_cast<float>(renderer.OutputHeight())};
    Visit(root, screen, renderer, labels);
    return labels;
}

} // namespace Hearthly::Merge::App
