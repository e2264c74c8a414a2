#include "UI/Widgets/LabelFit.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge::Ui
{

namespace
{

// Wrapped lines may only break between words: every word must fit the width on its own.
bool WordsFit(Platform::IRenderer& renderer, std::string_view text, float width, const Platform::TextStyle& style)
{
    Platform::TextStyle oneLine = style;
    oneLine.WrapWidth = 0;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        if (end > start && renderer.MeasureText(text.substr(start, end - start), oneLine).W > width + LabelFit::Slack)
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

bool LabelFit::Within(Platform::IRenderer& renderer, std::string_view text, const Platform::RectF& box,
                      const Platform::TextStyle& style)
{
    const Platform::TextSize size = renderer.MeasureText(text, style);
    if (size.W > box.W + Slack || size.H > box.H + Slack)
    {
        return false;
    }
    if (style.WrapWidth <= 0)
    {
        return true;
    }
    // Only a text that took more than one line can have had a word broken.
    Platform::TextStyle oneLine = style;
    oneLine.WrapWidth = 0;
    if (size.H <= renderer.MeasureText("Ag", oneLine).H * 1.5f)
    {
        return true;
    }
    return WordsFit(renderer, text, style.WrapWidth, style);
}

const LabelFit::Result& LabelFit::Fit(Platform::IRenderer& renderer, std::string_view text, const Platform::RectF& box,
                                      const Platform::TextStyle& style, float floorScale)
{
    if (!_valid || _text != text || !(_box.W == box.W && _box.H == box.H) || _size != style.Size ||
        _wrap != style.WrapWidth || _bold != style.Bold || _floorScale != floorScale)
    {
        _result = Compute(renderer, text, box, style, floorScale);
        _floorScale = floorScale;
        _text = std::string(text);
        _box = box;
        _size = style.Size;
        _wrap = style.WrapWidth;
        _bold = style.Bold;
        _valid = true;
    }
    // Colour and alignment come from the caller each time: only the size and wrap are fitted.
    const float size = _result.Style.Size;
    const float wrap = _result.Style.WrapWidth;
    _result.Style = style;
    _result.Style.Size = size;
    _result.Style.WrapWidth = wrap;
    return _result;
}

LabelFit::Result LabelFit::Compute(Platform::IRenderer& renderer, std::string_view text, const Platform::RectF& box,
                                   const Platform::TextStyle& style, float floorScale) const
{
    Result result{style, true};
    if (text.empty() || Within(renderer, text, box, style))
    {
        return result;
    }
    const float floor = std::max(1.0f, std::floor(style.Size * floorScale));
    // Shrinks by whole pixels (the fonts are rendered at whole sizes), at least 4% a step.
    for (float size = style.Size; size >= floor;)
    {
        Platform::TextStyle tried = style;
        tried.Size = size;
        if (Within(renderer, text, box, tried))
        {
            result.Style = tried;
            return result;
        }
        // A one-line text may take a second line where the box is tall enough for it.
        if (style.WrapWidth <= 0 && box.H >= 2 * renderer.MeasureText("Ag", tried).H &&
            text.find(' ') != std::string_view::npos)
        {
            tried.WrapWidth = box.W;
            if (Within(renderer, text, box, tried))
            {
                result.Style = tried;
                return result;
            }
        }
        if (size == floor)
        {
            break;
        }
        size = std::max(floor, std::min(size - 1, std::floor(size * 0.96f)));
    }
    result.Style.Size = floor;
    if (style.WrapWidth <= 0 && box.H >= 2 * renderer.MeasureText("Ag", result.Style).H &&
        text.find(' ') != std::string_view::npos && WordsFit(renderer, text, box.W, result.Style))
    {
        result.Style.WrapWidth = box.W;
    }
    result.Fits = false;
    return result;
}

} // namespace Hearthly::Merge::Ui
