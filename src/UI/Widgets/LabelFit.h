#pragma once

#include "Platform/IRenderer.h"

#include <string>
#include <string_view>

namespace Hearthly::Merge::Ui
{

// Makes a text fit its box: at the size it was styled with when it fits; otherwise a one-line
// text wraps when the box has room for more lines; otherwise it shrinks step by step down to a
// floor size. When even the floor overflows the text is drawn at the floor and reported as not
// fitting. The answer is kept until the text, box or style changes, so a frame measures nothing.
class LabelFit
{
  public:
    // The smallest size a text shrinks to, as a part of its styled size.
    static constexpr float FloorScale = 0.7f;
    // Measuring rounds to whole pixels: a text this much over its box still counts as fitting.
    static constexpr float Slack = 1.0f;

    struct Result
    {
        Platform::TextStyle Style;
        bool Fits = true;
    };

    // box is where the text is drawn; style its wanted style (a wrap width of 0: one line);
    // floorScale the smallest part of the wanted size the text may shrink to.
    const Result& Fit(Platform::IRenderer& renderer, std::string_view text, const Platform::RectF& box,
                      const Platform::TextStyle& style, float floorScale = FloorScale);

    // Whether the text, measured with style, lies within box.
    static bool Within(Platform::IRenderer& renderer, std::string_view text, const Platform::RectF& box,
                       const Platform::TextStyle& style);

  private:
    Result Compute(Platform::IRenderer& renderer, std::string_view text, const Platform::RectF& box,
                   const Platform::TextStyle& style, float floorScale) const;

    std::string _text;
    Platform::RectF _box;
    float _size = -1;
    float _wrap = -1;
    float _floorScale = -1;
    bool _bold = false;
    bool _valid = false;
    Result _result;
};

} // namespace Hearthly::Merge::Ui
