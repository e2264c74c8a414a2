#pragma once

#include "IRenderer.h"

#include <set>
#include <string>
#include <vector>

namespace Hearthly::Platform
{

// A renderer that draws nothing and records every call, so views and widgets can
// be tested without a window. Text is measured with a fixed advance per character.
class NullRenderer final : public IRenderer
{
  public:
    enum class CallKind
    {
        Clear,
        FillRect,
        DrawRect,
        DrawLine,
        DrawSprite,
        DrawText,
    };

    struct Call
    {
        CallKind Kind = CallKind::Clear;
        RectF Rect; // destination, box, or the line's end points as (x1, y1, x2, y2)
        Color Colour;
        std::string Name; // sprite name or text
        SpriteStyle Sprite;
        TextStyle Text;
        float Thickness = 0;
        float CornerRadius = 0;
        bool Clipped = false; // a clip rectangle was active
        RectF Clip;           // the active clip when Clipped
    };

    NullRenderer(int width = 540, int height = 960, float dpiScale = 1);

    void BeginFrame() override;
    void EndFrame() override;
    void Clear(Color colour) override;
    void FillRect(const RectF& rect, Color colour, float cornerRadius = 0) override;
    void DrawRect(const RectF& rect, Color colour, float thickness = 1, float cornerRadius = 0) override;
    void DrawLine(float x1, float y1, float x2, float y2, Color colour, float thickness = 1) override;
    void DrawSprite(std::string_view name, const RectF& dest, const SpriteStyle& style = {}) override;
    bool HasSprite(std::string_view name) const override;
    void DrawText(std::string_view text, const RectF& box, const TextStyle& style) override;
    TextSize MeasureText(std::string_view text, const TextStyle& style) override;
    void PushClip(const RectF& rect) override;
    void PopClip() override;
    int OutputWidth() const override { return _width; }
    int OutputHeight() const override { return _height; }
    float DpiScale() const override { return _dpiScale; }
    // Records the request; there is no picture to write, so it reports that.
    std::string SaveScreenshot(const std::string& path) override;

    void SetOutputSize(int width, int height);
    // Known sprites answer HasSprite; draws of any name are recorded.
    void AddSprite(std::string name);

    // Calls since the last BeginFrame (or since construction / ClearCalls).
    const std::vector<Call>& Calls() const { return _calls; }
    std::vector<Call> CallsOf(CallKind kind) const;
    // The draw-text calls whose text equals text.
    std::vector<Call> TextCalls(std::string_view text) const;
    std::vector<Call> SpriteCalls(std::string_view name) const;
    void ClearCalls() { _calls.clear(); }
    int FramesEnded() const { return _framesEnded; }
    int ClipDepth() const { return static_cast<int>(_clips.size()); }
    const std::vector<std::string>& Screenshots() const { return _screenshots; }

    // Width of one character per pixel of font size.
    static constexpr float CharAdvance = 0.5f;
    // Line height per pixel of font size.
    static constexpr float LineHeight = 1.25f;

  private:
    Call& Record(CallKind kind, const RectF& rect, Color colour);

    int _width;
    int _height;
    float _dpiScale;
    int _framesEnded = 0;
    std::vector<Call> _calls;
    std::vector<RectF> _clips;
    std::set<std::string, std::less<>> _sprites;
    std::vector<std::string> _screenshots;
};

} // namespace Hearthly::Platform
