/*
 * Turns each draw call into a Call entry that tests can query afterwards. The draw methods go
 * through Record, which stamps the clip on top of the stack, and then fill in the fields special
 * to their kind. BeginFrame starts a new recording, so a frame's calls stay readable after
 * EndFrame until the next one begins. MeasureText stands apart: it computes sizes from fixed
 * ratios and records nothing.
 */
#include "NullRenderer.h"

#include <algorithm>
#include <iterator>

namespace Hearthly::Platform
{

namespace
{
// Code points, not bytes, so UTF-8 texts measure as they read.
size_t CodePoints(std::string_view text)
{
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. A two-byte letter such as
    // 0xC3 0xA9 counts once: 0xC3 masks to 0xC0, 0xA9 to 0x80.
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
} // namespace

NullRenderer::NullRenderer(int width, int height, float dpiScale)
    : _width(width), _height(height), _dpiScale(dpiScale)
{
}

void NullRenderer::BeginFrame()
{
    // Clips left by an unmatched PushClip go too, so they can't leak into the next frame. Sprites,
    // screenshots and the frame count are kept.
    _calls.clear();
    _clips.clear();
}

void NullRenderer::EndFrame()
{
    ++_framesEnded;
}

NullRenderer::Call& NullRenderer::Record(CallKind kind, const RectF& rect, Color colour)
{
    // The returned reference points into _calls and is good only until the next call is recorded,
    // so callers fill in their extra fields at once.
    Call& call = _calls.emplace_back();
    call.Kind = kind;
    call.Rect = rect;
    call.Colour = colour;
    if (!_clips.empty())
    {
        call.Clipped = true;
        // The clip is copied, so later pushes and pops don't change what this call reports.
        call.Clip = _clips.back();
    }
    return call;
}

void NullRenderer::Clear(Color colour)
{
    Record(CallKind::Clear, {0, 0, static_cast<float>(_width), static_cast<float>(_height)}, colour);
}

void NullRenderer::FillRect(const RectF& rect, Color colour, float cornerRadius)
{
    Record(CallKind::FillRect, rect, colour).CornerRadius = cornerRadius;
}

void NullRenderer::DrawRect(const RectF& rect, Color colour, float thickness, float cornerRadius)
{
    Call& call = Record(CallKind::DrawRect, rect, colour);
    call.Thickness = thickness;
    call.CornerRadius = cornerRadius;
}

void NullRenderer::DrawLine(float x1, float y1, float x2, float y2, Color colour, float thickness)
{
    Record(CallKind::DrawLine, {x1, y1, x2, y2}, colour).Thickness = thickness;
}

void NullRenderer::DrawSprite(std::string_view name, const RectF& dest, const SpriteStyle& style)
{
    Call& call = Record(CallKind::DrawSprite, dest, style.Tint);
    call.Name = std::string(name);
    call.Sprite = style;
}

bool NullRenderer::HasSprite(std::string_view name) const
{
    return _sprites.find(name) != _sprites.end();
}

void NullRenderer::DrawText(std::string_view text, const RectF& box, const TextStyle& style)
{
    Call& call = Record(CallKind::DrawText, box, style.Colour);
    call.Name = std::string(text);
    call.Text = style;
}

TextSize NullRenderer::MeasureText(std::string_view text, const TextStyle& style)
{
    const float advance = style.Size * CharAdvance;
    const float lineHeight = style.Size * LineHeight;
    if (text.empty())
    {
        // Empty text has no width but still takes the height of one line.
        return {0, lineHeight};
    }
    // Greedy word wrap, the same rule a real text layout follows.
    float widest = 0;
    int lines = 0;
    size_t lineStart = 0;
    // The <= lets a text that ends in a newline have its last, empty line: "a\n" measures two
    // lines.
    while (lineStart <= text.size())
    {
        const size_t newline = text.find('\n', lineStart);
        const std::string_view paragraph = text.substr(
            lineStart, newline == std::string_view::npos ? std::string_view::npos : newline - lineStart);
        float current = 0;
        size_t pos = 0;
        ++lines;
        while (pos < paragraph.size())
        {
            size_t end = paragraph.find(' ', pos);
            if (end == std::string_view::npos)
            {
                end = paragraph.size();
            }
            const float word = static_cast<float>(CodePoints(paragraph.substr(pos, end - pos))) * advance;
            // A space is charged only between words on the same line, so leading spaces add no
            // width.
            const float withSpace = current > 0 ? current + advance + word : word;
            // The current > 0 test keeps a word wider than WrapWidth whole on its own line instead
            // of adding an empty line before it. With Size 10 (advance 5) and WrapWidth 20, "aa
            // bb" would need 10 + 5 + 10 = 25, so it wraps and measures 10 wide and 2 * 12.5 = 25
            // high. A WrapWidth of 0 or less turns wrapping off.
            if (style.WrapWidth > 0 && current > 0 && withSpace > style.WrapWidth)
            {
                widest = std::max(widest, current);
                ++lines;
                current = word;
            }
            else
            {
                current = withSpace;
            }
            pos = end + 1;
        }
        widest = std::max(widest, current);
        if (newline == std::string_view::npos)
        {
            break;
        }
        lineStart = newline + 1;
    }
    return {widest, lineHeight * static_cast<float>(lines)};
}

void NullRenderer::PushClip(const RectF& rect)
{
    // Each entry is already cut to the one below it, so the top alone is the effective clip and a
    // pop restores the outer one.
    _clips.push_back(_clips.empty() ? rect : _clips.back().Intersect(rect));
}

void NullRenderer::PopClip()
{
    // A pop without a matching push is ignored.
    if (!_clips.empty())
    {
        _clips.pop_back();
    }
}

std::string NullRenderer::SaveScreenshot(const std::string& path)
{
    _screenshots.push_back(path);
    return "NullRenderer keeps no picture to write to " + path;
}

void NullRenderer::SetOutputSize(int width, int height)
{
    _width = width;
    _height = height;
}

void NullRenderer::AddSprite(std::string name)
{
    _sprites.insert(std::move(name));
}

std::vector<NullRenderer::Call> NullRenderer::CallsOf(CallKind kind) const
{
    // The result holds copies, so it outlives BeginFrame and ClearCalls, unlike the reference from
    // Calls().
    std::vector<Call> result;
    std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(result),
                 [kind](const Call& c) { return c.Kind == kind; });
    return result;
}

std::vector<NullRenderer::Call> NullRenderer::TextCalls(std::string_view text) const
{
    std::vector<Call> result;
    std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(result),
                 [text](const Call& c) { return c.Kind == CallKind::DrawText && c.Name == text; });
    return result;
}

std::vector<NullRenderer::Call> NullRenderer::SpriteCalls(std::string_view name) const
{
    std::vector<Call> result;
    std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(result),
                 [name](const Call& c) { return c.Kind == CallKind::DrawSprite && c.Name == name; });
    return result;
}

} // namespace Hearthly::Platform
