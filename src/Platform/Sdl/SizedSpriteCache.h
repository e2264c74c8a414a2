#pragma once

#include "Platform/Sdl/EmojiAtlas.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Hearthly::Platform
{

// Copies of atlas sprites pre-scaled to the sizes they are drawn at, for the software
// renderer: an unscaled copy blends several times faster than a scaled one, and board
// pictures are drawn at one cell size frame after frame. A size is only cached once it
// has been drawn for a few frames in a row, so a pinch through many sizes caches none, and a new
// size never pushes out one that is still drawn. Sizes and their cells are kept in place once
// made, so a warm cache allocates nothing.
class SizedSpriteCache
{
  public:
    SizedSpriteCache(SDL_Renderer* renderer, const EmojiAtlas& atlas, size_t maxSizes = 6);
    ~SizedSpriteCache();
    SizedSpriteCache(const SizedSpriteCache&) = delete;
    SizedSpriteCache& operator=(const SizedSpriteCache&) = delete;

    // Marks a new frame (sizes unused for a while are dropped).
    void NextFrame();
    // The sprite at exactly w x h pixels, or nullptr when that size is not cached (yet).
    const EmojiAtlas::Sprite* Get(const EmojiAtlas::Sprite& sprite, int w, int h);
    // Forget everything (the atlas was rebuilt).
    void Clear();
    size_t SizeCount() const { return _buckets.size(); }

    static constexpr int MaxSide = 256;

  private:
    struct Bucket
    {
        int W = 0;
        int H = 0;
        uint64_t FirstFrame = 0;
        uint64_t LastFrame = 0;
        SDL_Texture* Page = nullptr;
        int Used = 0;
        // The sprites copied so far and their copies; at most a page's worth.
        std::vector<std::pair<const EmojiAtlas::Sprite*, EmojiAtlas::Sprite>> Cells;
    };

    Bucket* Find(int w, int h);
    // A bucket for the size, or nullptr when every bucket is still in use.
    Bucket* Create(int w, int h);
    void Release(Bucket& bucket);
    bool Materialise(Bucket& bucket);
    const EmojiAtlas::Sprite* AddCell(Bucket& bucket, const EmojiAtlas::Sprite& sprite);

    SDL_Renderer* _renderer;
    const EmojiAtlas& _atlas;
    size_t _maxSizes;
    uint64_t _frame = 0;
    std::vector<std::unique_ptr<Bucket>> _buckets;
    // Buckets dropped for staleness, kept for the next size.
    std::vector<std::unique_ptr<Bucket>> _spare;
};

} // namespace Hearthly::Platform
