#pragma once

#include "Platform/IRenderer.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Hearthly::Platform
{

// Rendered interface texts, kept as textures and reused while they are drawn: a steady frame that
// shows the same texts renders and allocates nothing, and a new text allocates nothing in the cache
// itself. Texts are rendered white and coloured when drawn, so one texture serves every colour. The
// least recently used texts are dropped once the cache holds Capacity of them.
class TextCache
{
  public:
    struct Entry
    {
        SDL_Texture* Texture = nullptr;
        int W = 0;
        int H = 0;
    };

    TextCache(SDL_Renderer* renderer, std::string regularFont, std::string boldFont, size_t capacity = 512);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of a text; nullptr for an empty text or when the font cannot render it
    // (LastError says why). wrapWidth 0 breaks lines only at '\n'.
    const Entry* Get(std::string_view text, int size, bool bold, int wrapWidth, TextAlign align);

    size_t Size() const { return _size; }
    size_t Capacity() const { return _capacity; }
    uint64_t Hits() const { return _hits; }
    uint64_t Misses() const { return _misses; }
    uint64_t Evictions() const { return _evictions; }
    const std::string& LastError() const { return _lastError; }
    void Clear();

  private:
    static constexpr int32_t None = -1;
    // A kept text: its key, its texture and its place in the order of use. The slots are set aside
    // once, and a slot taken again keeps its text's storage, so a new text allocates nothing of ours.
    struct Slot
    {
        std::string Text;
        int Size = 0;
        bool Bold = false;
        int Wrap = 0;
        int Align = 0;
        size_t Hash = 0;
        Entry Value;
        int32_t Newer = None;
        int32_t Older = None;
    };

    static size_t HashOf(std::string_view text, int size, bool bold, int wrap, int align);
    TTF_Font* Font(int size, bool bold);
    // The bucket holding the slot of that key, or the empty bucket where it would go.
    size_t Probe(size_t hash, std::string_view text, int size, bool bold, int wrap, int align) const;
    void Unlink(int32_t slot);
    void PushNewest(int32_t slot);
    // Takes the slot out of the table (later buckets of its run move back into the gap).
    void Forget(int32_t slot);

    SDL_Renderer* _renderer;
    std::string _regularPath;
    std::string _boldPath;
    size_t _capacity;
    std::vector<Slot> _slots;
    std::vector<int32_t> _unused;  // slots holding no text
    std::vector<int32_t> _buckets; // open addressing: a slot, or None; twice the capacity or more
    size_t _mask = 0;
    size_t _size = 0;
    int32_t _newest = None;
    int32_t _oldest = None;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    std::string _text; // zero-terminated copy for SDL_ttf, reused
    uint64_t _hits = 0;
    uint64_t _misses = 0;
    uint64_t _evictions = 0;
    std::string _lastError;
};

} // namespace Hearthly::Platform
