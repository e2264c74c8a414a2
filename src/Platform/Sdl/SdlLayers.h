#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Hearthly::Platform
{

// The offscreen pictures of SdlRenderer's layers: one target texture per layer, of the output's
// size, kept until the output size changes.
class SdlLayers
{
public:
    explicit SdlLayers(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~SdlLayers();
    SdlLayers(const SdlLayers&) = delete;
    SdlLayers& operator=(const SdlLayers&) = delete;

    // Points drawing at the layer's picture, cleared to transparent. False when the renderer has no
    // render targets or the texture cannot be made.
    bool Begin(int layer, int width, int height);
    // Points drawing back at the frame.
    void End();
    // Copies the layer into the frame; false when it has never been drawn at this size.
    bool Draw(int layer, int width, int height);
    bool IsDrawing() const { return _drawing >= 0; }
    // The layer's picture laid over an opaque background colour, made again only when the layer or
    // the colour changes: copied without blending, it stands for a clear to that colour and the
    // layer's copy. Null when the layer has no picture at this size or the texture cannot be made.
    // Draws into a picture of its own: the caller sets its clip again.
    SDL_Texture* OverBackground(int layer, int width, int height, SDL_Color background);
    // The layer has a picture drawn at this size.
    bool IsDrawn(int layer, int width, int height) const;
    void Clear();

    static constexpr int MaxLayers = 8;

private:
    struct Layer
    {
        SDL_Texture* Texture = nullptr;
        int W = 0;
        int H = 0;
        bool Drawn = false;
        SDL_Texture* Composite = nullptr;
        bool CompositeValid = false;
        uint32_t CompositeColour = 0;
    };

    SDL_Renderer* _renderer;
    std::vector<Layer> _layers = std::vector<Layer>(MaxLayers);
    int _drawing = -1;
};

} // namespace Hearthly::Platform
