#pragma once

#include "Platform/IRenderer.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Hearthly::Platform
{

// Rounded panels, buttons and badges (filled, or their outline) drawn once into pictures of their
// own, in their colour with smooth edges, for the software renderer: one unscaled copy of such a
// picture costs a fraction of the rectangles, corner copies or triangles that would draw the shape
// each frame, and makes no temporary surfaces. A shape is only made once it has been drawn two
// frames in a row at the same size and colour, so a shape growing or fading in makes none, and a
// shape no longer drawn gives its place to a new one. Its slots are kept, so a warm cache
// allocates nothing.
class RoundedShapeCache
{
public:
    RoundedShapeCache(SDL_Renderer* renderer, size_t capacity = 96);
    ~RoundedShapeCache();
    RoundedShapeCache(const RoundedShapeCache&) = delete;
    RoundedShapeCache& operator=(const RoundedShapeCache&) = delete;

    // Marks a new frame.
    void NextFrame();
    // The w x h picture of the shape (thickness 0: filled), or nullptr when it is not made (yet).
    SDL_Texture* Get(int w, int h, int radius, int thickness, Color colour);
    size_t ShapeCount() const;

    // Larger shapes are drawn the usual way (a picture that size would cost more to keep).
    static constexpr int MaxArea = 1200 * 700;

    // The share of the pixel at (x, y) (its centre) inside the shape, 0 to 1.
    static float Coverage(float x, float y, int w, int h, int radius, int thickness);

private:
    struct Key
    {
        int W = 0;
        int H = 0;
        int Radius = 0;
        int Thickness = 0;
        uint32_t Colour = 0;
        bool operator==(const Key&) const = default;
    };
    struct Slot
    {
        Key Shape;
        SDL_Texture* Texture = nullptr;
        uint64_t LastFrame = 0;
    };

    SDL_Texture* Make(const Key& key);

    SDL_Renderer* _renderer;
    size_t _capacity;
    std::vector<Slot> _slots;
    // The shapes asked for but not made, this frame and the last.
    std::vector<Key> _seen;
    std::vector<Key> _seenBefore;
    uint64_t _frame = 1;
};

} // namespace Hearthly::Platform
