/*
 * Keeps one render target texture per layer and switches the renderer between it and the frame.
 * Begin makes or reuses the texture and points drawing at it, End points drawing back, and Draw
 * copies a finished layer. _drawing holds the open layer's index, or -1, and lets just one be open
 * at a time.
 */
#include "Platform/Sdl/SdlLayers.h"

namespace Hearthly::Platform
{

// The renderer must still exist here, since the textures belong to it.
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
        layer = {};
    }
}

bool SdlLayers::Begin(int index, int width, int height)
{
    if (index < 0 || index >= MaxLayers || _drawing >= 0 || width <= 0 || height <= 0 ||
        !SDL_RenderTargetSupported(_renderer))
    {
        return false;
    }
    Layer& layer = _layers[static_cast<size_t>(index)];
    if (layer.Texture == nullptr || layer.W != width || layer.H != height)
    {
        if (layer.Texture != nullptr)
        {
            SDL_DestroyTexture(layer.Texture);
        }
        // Resetting the entry also clears Drawn, so a new texture cannot be copied before it has
        // been filled. If creation fails, the entry stays empty and the next Begin tries again.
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
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _drawing = index;
    return true;
}

void SdlLayers::End()
{
    if (_drawing < 0)
    {
        return;
    }
    // Set at the end, so a new picture counts as drawn only when it is finished.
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
    // The stored size equals the requested one, so filling the target does not scale the picture
    // when that is the output size.
    SDL_RenderCopy(_renderer, layer.Texture, nullptr, nullptr);
    return true;
}

} // namespace Hearthly::Platform
