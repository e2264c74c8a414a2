/*
 * Records drawing into textures that can be shown again without repainting. Begin redirects the
 * renderer to a layer's texture, the caller draws, and End marks the layer as drawn and returns to
 * the default target; after that Draw copies it, or OverBackground supplies it merged with a solid
 * colour. _drawing holds the index being recorded and is negative otherwise, and while it is set
 * Begin, Draw and OverBackground refuse to work.
 */
#include "Platform/Sdl/SdlLayers.h"

namespace Hearthly::Platform
{

// The textures belong to the renderer, so it must still exist at this point.
SdlLayers::~SdlLayers()
{
    Clear();
}

void SdlLayers::Clear()
{
    for (Layer& layer : _layers)
    {
        if (layer.Texture != nullptr)
        {
            SDL_DestroyTexture(layer.Texture);
        }
        if (layer.Composite != nullptr)
        {
            SDL_DestroyTexture(layer.Composite);
        }
        layer = {};
    }
}

bool SdlLayers::Begin(int index, int width, int height)
{
    // Layers do not nest: a second Begin before End returns false and leaves the current recording
    // as it is.
    if (index < 0 || index >= MaxLayers || _drawing >= 0 || width <= 0 || height <= 0 ||
        !SDL_RenderTargetSupported(_renderer))
    {
        return false;
    }
    Layer& layer = _layers[static_cast<size_t>(index)];
    // A layer of unchanged size reuses its texture. A new size drops the composite as well, since
    // it has the layer's size, and the reset makes the layer count as not drawn until End.
    if (layer.Texture == nullptr || layer.W != width || layer.H != height)
    {
        if (layer.Texture != nullptr)
        {
            SDL_DestroyTexture(layer.Texture);
        }
        if (layer.Composite != nullptr)
        {
            SDL_DestroyTexture(layer.Composite);
        }
        layer = {};
        layer.Texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (layer.Texture == nullptr)
        {
            return false;
        }
        SDL_SetTextureBlendMode(layer.Texture, SDL_BLENDMODE_BLEND);
        layer.W = width;
        layer.H = height;
    }
    if (SDL_SetRenderTarget(_renderer, layer.Texture) != 0)
    {
        return false;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // Starts from full transparency, so places the caller leaves unpainted let the background
    // through.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // The layer is about to change, so a composite made from its earlier content must not be
    // returned again.
    layer.CompositeValid = false;
    _drawing = index;
    return true;
}

SDL_Texture* SdlLayers::OverBackground(int index, int width, int height, SDL_Color background)
{
    if (!IsDrawn(index, width, height) || _drawing >= 0)
    {
        return nullptr;
    }
    Layer& layer = _layers[static_cast<size_t>(index)];
    // Packed only to compare with the colour of the kept composite; opaque red becomes 0xFF0000FF.
    const uint32_t colour = static_cast<uint32_t>(background.r) << 24 | static_cast<uint32_t>(background.g) << 16 |
                            static_cast<uint32_t>(background.b) << 8 | background.a;
    if (layer.CompositeValid && layer.CompositeColour == colour)
    {
        return layer.Composite;
    }
    if (layer.Composite == nullptr)
    {
        layer.Composite =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (layer.Composite == nullptr)
        {
            return nullptr;
        }
        // The composite already contains its background, so it is copied over the target without
        // blending.
        SDL_SetTextureBlendMode(layer.Composite, SDL_BLENDMODE_NONE);
    }
    // The caller may be drawing to a target of its own, which is put back after the merge.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    if (SDL_SetRenderTarget(_renderer, layer.Composite) != 0)
    {
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, background.a);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // Neutral colour and alpha factors, so the layer goes in exactly as it was painted.
    SDL_SetTextureColorMod(layer.Texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(layer.Texture, 255);
    SDL_RenderCopy(_renderer, layer.Texture, nullptr, nullptr);
    SDL_SetRenderTarget(_renderer, previous);
    // Set only once the merge has been issued; the earlier failure returns leave it false, so the
    // next call tries again.
    layer.CompositeValid = true;
    layer.CompositeColour = colour;
    return layer.Composite;
}

void SdlLayers::End()
{
    // Without a matching Begin this does nothing, and the current render target is left alone.
    if (_drawing < 0)
    {
        return;
    }
    _layers[static_cast<size_t>(_drawing)].Drawn = true;
    _drawing = -1;
    SDL_SetRenderTarget(_renderer, nullptr);
}

bool SdlLayers::IsDrawn(int index, int width, int height) const
{
    if (index < 0 || index >= MaxLayers)
    {
        return false;
    }
    const Layer& layer = _layers[static_cast<size_t>(index)];
    return layer.Texture != nullptr && layer.Drawn && layer.W == width && layer.H == height;
}

// The size is only compared, not used for scaling: the copy fills the whole current target. False
// means nothing was copied, so the caller has to draw the content another way.
bool SdlLayers::Draw(int index, int width, int height)
{
    if (index < 0 || index >= MaxLayers || _drawing >= 0)
    {
        return false;
    }
    const Layer& layer = _layers[static_cast<size_t>(index)];
    if (layer.Texture == nullptr || !layer.Drawn || layer.W != width || layer.H != height)
    {
        return false;
    }
    SDL_RenderCopy(_renderer, layer.Texture, nullptr, nullptr);
    return true;
}

} // namespace Hearthly::Platform
