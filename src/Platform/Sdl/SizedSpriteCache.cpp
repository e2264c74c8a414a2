/*
 * Serves sprites scaled to an exact pixel size from one texture page per size. Get drives
 * everything: the first request for a size only makes a bucket, requests in the following frames
 * let it age, and then the page is created and each sprite is scaled on the CPU into the next free
 * cell. NextFrame is the clock for all ages, so it has to run once per frame. Cells are found by
 * the address of the atlas sprite, so Clear must run before those sprites are replaced. A nullptr
 * from Get means the caller has to draw the sprite some other way.
 */
#include "Platform/Sdl/SizedSpriteCache.h"

#include "Platform/Sdl/SurfacePainter.h"

#include <algorithm>

namespace Hearthly::Platform
{

namespace
{
constexpr int CellsPerRow = 16;
constexpr int Rows = 16;
// A size first asked for in frame 10 gets nullptr in frames 10 and 11 and is cached from frame 12
// on, if it was also drawn in frame 11.
constexpr uint64_t FramesBeforeCaching = 2;
constexpr uint64_t FramesBeforeDropping = 300;
} // namespace

SizedSpriteCache::SizedSpriteCache(SDL_Renderer* renderer, const EmojiAtlas& atlas, size_t maxSizes)
    : _renderer(renderer), _atlas(atlas), _maxSizes(std::max<size_t>(maxSizes, 1))
{
    _buckets.reserve(_maxSizes + 1);
    _spare.reserve(_maxSizes + 1);
}

SizedSpriteCache::~SizedSpriteCache()
{
    Clear();
}

void SizedSpriteCache::Clear()
{
    for (auto& bucket : _buckets)
    {
        Release(*bucket);
    }
    _buckets.clear();
    _spare.clear();
}

// Clearing Cells keeps its storage, so a reused bucket need not allocate again. Sprites handed out
// from this bucket are invalid afterwards.
void SizedSpriteCache::Release(Bucket& bucket)
{
    if (bucket.Page)
    {
        SDL_DestroyTexture(bucket.Page);
    }
    bucket.Page = nullptr;
    bucket.Used = 0;
    bucket.Cells.clear();
}

void SizedSpriteCache::NextFrame()
{
    ++_frame;
    // Stale sizes are looked for only every 60 frames. One last drawn in frame 10 is 290 frames
    // old at 300 and stays; at 360 it is 350 frames old and goes.
    if (_frame % 60 != 0)
    {
        return;
    }
    for (size_t i = 0; i < _buckets.size();)
    {
        if (_frame - _buckets[i]->LastFrame > FramesBeforeDropping)
        {
            Release(*_buckets[i]);
            _spare.push_back(std::move(_buckets[i]));
            // The next bucket slides into position i, so i is not advanced here.
            _buckets.erase(_buckets.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
        {
            ++i;
        }
    }
}

SizedSpriteCache::Bucket* SizedSpriteCache::Find(int w, int h)
{
    for (auto& bucket : _buckets)
    {
        if (bucket->W == w && bucket->H == h)
        {
            return bucket.get();
        }
    }
    return nullptr;
}

SizedSpriteCache::Bucket* SizedSpriteCache::Create(int w, int h)
{
    std::unique_ptr<Bucket> bucket;
    if (_buckets.size() >= _maxSizes)
    {
        // Only the least recently drawn bucket has to be looked at: if that one is still in use,
        // so are the others. In frame 50 a bucket last drawn in 49 stays and the new size is
        // refused, while one last drawn in 48 is reused.
        auto oldest =
            std::min_element(_buckets.begin(), _buckets.end(),
                             [](const auto& a, const auto& b) { return a->LastFrame < b->LastFrame; });
        // Drawn in this frame or the one before: a size passing by must not push it out.
        if ((*oldest)->LastFrame + 1 >= _frame)
        {
            return nullptr;
        }
        bucket = std::move(*oldest);
        _buckets.erase(oldest);
        Release(*bucket);
    }
    else if (!_spare.empty())
    {
        bucket = std::move(_spare.back());
        _spare.pop_back();
    }
    else
    {
        bucket = std::make_unique<Bucket>();
        bucket->Cells.reserve(CellsPerRow * Rows);
    }
    bucket->W = w;
    bucket->H = h;
    bucket->FirstFrame = _frame;
    bucket->LastFrame = _frame;
    _buckets.push_back(std::move(bucket));
    return _buckets.back().get();
}

bool SizedSpriteCache::Materialise(Bucket& bucket)
{
    if (bucket.Page)
    {
        return true;
    }
    // Each cell has a one pixel border on every side, hence the + 2. For 64 x 64 sprites the page
    // is 16 * 66 = 1056 pixels square.
    bucket.Page = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    CellsPerRow * (bucket.W + 2), Rows * (bucket.H + 2));
    if (!bucket.Page)
    {
        return false;
    }
    SDL_SetTextureBlendMode(bucket.Page, SDL_BLENDMODE_BLEND);
    return true;
}

const EmojiAtlas::Sprite* SizedSpriteCache::AddCell(Bucket& bucket, const EmojiAtlas::Sprite& sprite)
{
    const SDL_Surface* page = _atlas.PagePixels(sprite.PageIndex);
    // A full page takes no more sprites; those beyond its 256 cells get nullptr while the ones
    // already copied keep working.
    if (!page || bucket.Used >= CellsPerRow * Rows)
    {
        return nullptr;
    }
    EmojiAtlas::SurfacePtr source(
        SDL_CreateRGBSurfaceWithFormat(0, sprite.Source.w, sprite.Source.h, 32, SDL_PIXELFORMAT_ARGB8888));
    EmojiAtlas::SurfacePtr scaled(
        SDL_CreateRGBSurfaceWithFormat(0, bucket.W, bucket.H, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!source || !scaled)
    {
        return nullptr;
    }
    SDL_Rect from = sprite.Source;
    SDL_Surface* pageSurface = const_cast<SDL_Surface*>(page);
    // Without this the blit would blend onto the empty surface instead of copying colour and alpha
    // unchanged.
    SDL_SetSurfaceBlendMode(pageSurface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(pageSurface, &from, source.get(), nullptr);
    // Smooth scaling in premultiplied alpha leaves no dark edges.
    SurfacePainter::Premultiply(source.get());
    if (SDL_SoftStretchLinear(source.get(), nullptr, scaled.get(), nullptr) != 0)
    {
        return nullptr;
    }
    // The page is drawn with SDL_BLENDMODE_BLEND, which multiplies by alpha itself and so expects
    // straight colours.
    SurfacePainter::Unpremultiply(scaled.get());
    // Cells fill row by row. With 64 x 64 sprites, cell 17 is column 1 of row 1 and starts at 1 *
    // 66 + 1 = 67 in both directions.
    const SDL_Rect cell{(bucket.Used % CellsPerRow) * (bucket.W + 2) + 1,
                        (bucket.Used / CellsPerRow) * (bucket.H + 2) + 1, bucket.W, bucket.H};
    if (SDL_UpdateTexture(bucket.Page, &cell, scaled->pixels, scaled->pitch) != 0)
    {
        return nullptr;
    }
    // Counted only after the upload worked, so a failed attempt leaves the cell free for the next
    // one.
    ++bucket.Used;
    // Cells was reserved for a whole page and the check above caps it there, so it never
    // reallocates and pointers returned earlier stay valid.
    bucket.Cells.emplace_back(&sprite, EmojiAtlas::Sprite{bucket.Page, cell, -1});
    return &bucket.Cells.back().second;
}

const EmojiAtlas::Sprite* SizedSpriteCache::Get(const EmojiAtlas::Sprite& sprite, int w, int h)
{
    if (w <= 0 || h <= 0 || w > MaxSide || h > MaxSide || !_atlas.PagePixels(sprite.PageIndex))
    {
        return nullptr;
    }
    Bucket* bucket = Find(w, h);
    if (!bucket)
    {
        Create(w, h);
        return nullptr;
    }
    if (bucket->LastFrame + 1 < _frame)
    {
        // Not drawn in the frame before: start counting again.
        bucket->FirstFrame = _frame;
    }
    bucket->LastFrame = _frame;
    // A page that already exists is used at once, even if the count has just started again after a
    // pause.
    if (_frame - bucket->FirstFrame < FramesBeforeCaching && !bucket->Page)
    {
        return nullptr;
    }
    for (const auto& [source, copy] : bucket->Cells)
    {
        if (source == &sprite)
        {
            return &copy;
        }
    }
    return Materialise(*bucket) ? AddCell(*bucket, sprite) : nullptr;
}

} // namespace Hearthly::Platform
