#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Hearthly::Platform
{

// An 8-bit RGBA colour.
struct Color
{
    uint8_t R = 255;
    uint8_t G = 255;
    uint8_t B = 255;
    uint8_t A = 255;

    static constexpr Color White() { return {255, 255, 255, 255}; }
    static constexpr Color Black() { return {0, 0, 0, 255}; }
    static constexpr Color Transparent() { return {0, 0, 0, 0}; }
    // The same colour with its alpha multiplied by factor (clamped to 0..1).
    constexpr Color WithAlpha(float factor) const
    {
        const float f = factor < 0.0f ? 0.0f : (factor > 1.0f ? 1.0f : factor);
        return {R, G, B, static_cast<uint8_t>(static_cast<float>(A) * f + 0.5f)};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// A rectangle in output pixels: x grows to the right, y grows downward from the top.
struct RectF
{
    float X = 0;
    float Y = 0;
    float W = 0;
    float H = 0;

    constexpr float Right() const { return X + W; }
    constexpr float Bottom() const { return Y + H; }
    constexpr float CenterX() const { return X + W * 0.5f; }
    constexpr float CenterY() const { return Y + H * 0.5f; }
    constexpr bool Contains(float x, float y) const { return x >= X && y >= Y && x < X + W && y < Y + H; }
    constexpr bool IsEmpty() const { return W <= 0 || H <= 0; }
    // The overlap of two rectangles (empty, with zero size, when they do not meet).
    constexpr RectF Intersect(const RectF& o) const
    {
        const float l = X > o.X ? X : o.X;
        const float t = Y > o.Y ? Y : o.Y;
        const float r = Right() < o.Right() ? Right() : o.Right();
        const float b = Bottom() < o.Bottom() ? Bottom() : o.Bottom();
        return r > l && b > t ? RectF{l, t, r - l, b - t} : RectF{l, t, 0, 0};
    }
    friend constexpr bool operator==(const RectF&, const RectF&) = default;
};

enum class TextAlign
{
    Left,
    Center,
    Right,
};

enum class VerticalAlign
{
    Top,
    Middle,
    Bottom,
};

struct TextStyle
{
    float Size = 24; // pixel height of the font
    Color Colour = Color::Black();
    TextAlign Align = TextAlign::Left; // within the box, and of wrapped lines
    VerticalAlign VAlign = VerticalAlign::Top;
    float WrapWidth = 0; // break lines at word boundaries beyond this width; 0: one line
    bool Bold = false;
};

struct SpriteStyle
{
    Color Tint = Color::White(); // multiplies the sprite's colours
    float Alpha = 1;             // 0..1, on top of the tint's alpha
    float RotationDeg = 0;       // clockwise, around the centre of the destination
    bool FlipX = false;
    bool FlipY = false;
};

struct TextSize
{
    float W = 0;
    float H = 0;
};

// What views and widgets draw with. Coordinates are output pixels; the backend
// decides how pixels reach the screen (SDL, or a recorder in tests).
class IRenderer
{
  public:
    virtual ~IRenderer() = default;

    virtual void BeginFrame() = 0;
    // Presents the frame.
    virtual void EndFrame() = 0;
    virtual void Clear(Color colour) = 0;

    virtual void FillRect(const RectF& rect, Color colour, float cornerRadius = 0) = 0;
    virtual void DrawRect(const RectF& rect, Color colour, float thickness = 1, float cornerRadius = 0) = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2, Color colour, float thickness = 1) = 0;

    // Draws a named sprite stretched into dest. An unknown name draws nothing.
    virtual void DrawSprite(std::string_view name, const RectF& dest, const SpriteStyle& style = {}) = 0;
    virtual bool HasSprite(std::string_view name) const = 0;

    // Lays the text out in box with the style's alignment and wrap width.
    virtual void DrawText(std::string_view text, const RectF& box, const TextStyle& style) = 0;
    virtual TextSize MeasureText(std::string_view text, const TextStyle& style) = 0;

    // Clips drawing to the intersection of every pushed rectangle.
    virtual void PushClip(const RectF& rect) = 0;
    virtual void PopClip() = 0;

    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    // Output pixels per window point (2 on a typical high-DPI screen).
    virtual float DpiScale() const = 0;

    // Writes what has been drawn into the current frame to a PNG file. Returns an
    // empty string on success, otherwise what went wrong.
    virtual std::string SaveScreenshot(const std::string& path) = 0;

    // Cached pictures of what does not move: between BeginLayer and EndLayer every draw goes
    // into the layer's own picture of the output's size (cleared first); DrawLayer copies it into
    // the frame. A renderer without layers answers false and the caller draws directly.
    virtual bool BeginLayer(int /*layer*/) { return false; }
    virtual void EndLayer() {}
    virtual bool DrawLayer(int /*layer*/) { return false; }
};

} // namespace Hearthly::Platform
