#pragma once

#include "Platform/Sdl/EmojiAtlas.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Hearthly::Platform
{

// Copies of sprites turned by whole degrees, for the software renderer, which otherwise turns a
// sprite through temporary surfaces on every copy: a swaying item then costs one plain blended
// copy a frame. The least recently drawn copy makes room for a new one; the list is reserved up
// front, so a warm cache allocates nothing.
class TurnedSpriteCache
{
public:
    explicit TurnedSpriteCache(SDL_Renderer* renderer, size_t capacity = 768);
    ~TurnedSpriteCache();
    TurnedSpriteCache(const TurnedSpriteCache&) = delete;
    TurnedSpriteCache& operator=(const TurnedSpriteCache&) = delete;

    struct Copy
    {
        SDL_Texture* Texture = nullptr;
        int W = 0;
        int H = 0;
    };

    void NextFrame() { ++_frame; }
    // The sprite drawn at w x h and turned clockwise by the angle rounded to a whole degree, on a
    // transparent picture centred where the sprite's centre is; nullptr when it cannot be made
    // (or every copy is in use this frame). Changes the render target and clip while it makes one.
    const Copy* Get(const EmojiAtlas::Sprite& sprite, int w, int h, float degrees);
    void Clear();
    size_t Count() const { return _entries.size(); }

    // The angle in whole degrees, 0..359.
    static int Steps(float degrees);

private:
    struct Entry
    {
        const EmojiAtlas::Sprite* Source = nullptr;
        int W = 0;
        int H = 0;
        int Degrees = 0;
        uint64_t LastFrame = 0;
        Copy Made;
    };

    bool Make(Entry& entry);

    SDL_Renderer* _renderer;
    size_t _capacity;
    uint64_t _frame = 0;
    std::vector<Entry> _entries;
};

} // namespace Hearthly::Platform
