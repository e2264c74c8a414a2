#pragma once

#include "Platform/IRenderer.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Hearthly::Platform
{

// Rendered interface texts, kept as textures and reused while they are drawn: a steady
// frame that shows the same texts renders and allocates nothing. Texts are rendered
// white and coloured when drawn, so one texture serves every colour. The least recently
// used texts are dropped once the cache holds Capacity of them.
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

    size_t Size() const { return _entries.size(); }
    size_t Capacity() const { return _capacity; }
    uint64_t Hits() const { return _hits; }
    uint64_t Misses() const { return _misses; }
    uint64_t Evictions() const { return _evictions; }
    const std::string& LastError() const { return _lastError; }
    void Clear();

  private:
    struct Key
    {
        std::string Text;
        int Size;
        bool Bold;
        int Wrap;
        int Align;
    };
    struct KeyView
    {
        std::string_view Text;
        int Size;
        bool Bold;
        int Wrap;
        int Align;
    };
    struct KeyHash
    {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const
        {
            return (*this)(KeyView{k.Text, k.Size, k.Bold, k.Wrap, k.Align});
        }
    };
    struct KeyEqual
    {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {k.Text, k.Size, k.Bold, k.Wrap, k.Align}; }
        static const KeyView& View(const KeyView& k) { return k; }
        template <typename A, typename B> bool operator()(const A& a, const B& b) const
        {
            const KeyView& x = View(a);
            const KeyView& y = View(b);
            return x.Size == y.Size && x.Bold == y.Bold && x.Wrap == y.Wrap && x.Align == y.Align &&
                   x.Text == y.Text;
        }
    };
    struct Node
    {
        Key CacheKey;
        Entry Value;
    };

    TTF_Font* Font(int size, bool bold);

    SDL_Renderer* _renderer;
    std::string _regularPath;
    std::string _boldPath;
    size_t _capacity;
    std::list<Node> _lru; // most recently used first
    std::unordered_map<Key, std::list<Node>::iterator, KeyHash, KeyEqual> _entries;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    std::string _text; // zero-terminated copy for SDL_ttf, reused
    uint64_t _hits = 0;
    uint64_t _misses = 0;
    uint64_t _evictions = 0;
    std::string _lastError;
};

} // namespace Hearthly::Platform
