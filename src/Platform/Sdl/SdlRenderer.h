#pragma once

#include "Platform/PictureLook.h"
#include "Platform/IRenderer.h"
#include "Platform/Sdl/CornerDiscs.h"
#include "Platform/Sdl/DirtyTiles.h"
#include "Platform/Sdl/DrawList.h"
#include "Platform/Sdl/RoundedShapeCache.h"
#include "Platform/Sdl/EmojiAtlas.h"
#include "Platform/Sdl/SdlLayers.h"
#include "Platform/Sdl/SizedSpriteCache.h"
#include "Platform/Sdl/TextCache.h"
#include "Platform/Sdl/TurnedSpriteCache.h"

#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Hearthly::Platform
{

class SdlWindow;

struct RendererOptions
{
    // The software renderer is always used on the offscreen driver.
    bool Software = false;
    bool VSync = true;
    std::string TextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string EmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    int SpriteCellSize = 128;
    size_t TextCacheCapacity = 512;
    // The software renderer leaves the screen as it is when a frame draws exactly what the last
    // drawn frame did.
    bool SkipUnchangedFrames = true;
};

// IRenderer over SDL_Renderer: sprites from the emoji atlas, texts from the text cache,
// shapes as SDL geometry. Draws in the window's full pixel resolution. A frame's draws are kept
// in a draw list and carried out when it ends (or a screenshot is taken), so that a frame equal
// to the last one drawn costs the software renderer nothing.
class SdlRenderer final : public IRenderer
{
  public:
    static std::unique_ptr<SdlRenderer> Create(SdlWindow& window, const RendererOptions& options,
                                               std::string& error);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Renders every sprite definition into the atlas; returns one line per problem.
    std::vector<std::string> LoadSprites(const std::vector<PictureLook>& sprites);

    void BeginFrame() override;
    void EndFrame() override;
    void Clear(Color colour) override;
    void FillRect(const RectF& rect, Color colour, float cornerRadius = 0) override;
    void DrawRect(const RectF& rect, Color colour, float thickness = 1, float cornerRadius = 0) override;
    void DrawLine(float x1, float y1, float x2, float y2, Color colour, float thickness = 1) override;
    void DrawSprite(std::string_view name, const RectF& dest, const SpriteStyle& style = {}) override;
    bool HasSprite(std::string_view name) const override;
    void DrawText(std::string_view text, const RectF& box, const TextStyle& style) override;
    TextSize MeasureText(std::string_view text, const TextStyle& style) override;
    void PushClip(const RectF& rect) override;
    void PopClip() override;
    int OutputWidth() const override { return _outputW; }
    int OutputHeight() const override { return _outputH; }
    float DpiScale() const override;
    std::string SaveScreenshot(const std::string& path) override;
    bool BeginLayer(int layer) override;
    void EndLayer() override;
    bool DrawLayer(int layer) override;

    SDL_Renderer* Handle() const { return _renderer; }
    bool IsSoftware() const { return _software; }
    EmojiAtlas& Atlas() { return *_atlas; }
    TextCache& Texts() { return *_texts; }
    // The pre-scaled sprite copies of the software renderer; nullptr on a GPU renderer.
    const SizedSpriteCache* SizedSprites() const { return _sized.get(); }
    // Re-reads the output size (done by every BeginFrame).
    void RefreshOutputSize();
    // The next frame is drawn whatever it holds (the window lost its pixels).
    void Invalidate();
    // Frames left undrawn because they equalled the last one drawn.
    uint64_t UnchangedFrames() const { return _unchangedFrames; }
    // Frames of which only the changed parts were drawn.
    uint64_t PartialFrames() const { return _partialFrames; }
    // A frame that changed this share of the screen or more is drawn whole.
    static constexpr float WholeFrameShare = 0.85f;

  private:
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, bool software, const RendererOptions& options);
    static int WatchWindow(void* self, SDL_Event* event);
    // Carries the frame's draw list out, unless it equals the last one drawn.
    void Flush();
    // Hashes the frame's draws into the tiles they touch and notes where each draw lands.
    void ScanTiles();
    // The hash of a screen's sprite or text as the software path draws it (whole pixels, whole
    // degrees, the alpha as a byte).
    uint64_t DrawnHash(const DrawList::Command& c, const RectF& textBox) const;
    // The whole frame, in order.
    void Replay();
    // The layers' pictures, then the screen's draws that touch the rectangle, clipped to it.
    void ReplayLayers();
    void ReplayScreen(const SDL_Rect& rect);
    void Execute(const DrawList::Command& command);
    RectF TextBox(std::string_view text, const RectF& box, const TextStyle& style);
    static RectF TextPlace(const TextCache::Entry& entry, const RectF& box, const TextStyle& style);
    void DoClear(Color colour);
    void DoFillRect(const RectF& rect, Color colour, float cornerRadius);
    void DoDrawRect(const RectF& rect, Color colour, float thickness, float cornerRadius);
    void DoDrawLine(float x1, float y1, float x2, float y2, Color colour, float thickness);
    void DoDrawSprite(std::string_view name, const RectF& dest, const SpriteStyle& style);
    void DoDrawText(std::string_view text, const RectF& box, const TextStyle& style);
    void DoPushClip(const RectF& rect);
    void DoPopClip();
    bool DoBeginLayer(int layer);
    void DoEndLayer();
    bool DoDrawLayer(int layer);
    void RoundedRing(const RectF& rect, float radius, int segments, std::vector<SDL_FPoint>& out) const;
    static int SegmentsFor(float radius);
    void ApplyClip();
    void Fan(const std::vector<SDL_FPoint>& ring, float cx, float cy, Color colour);
    // A rounded fill as plain rectangles and disc quarters; false when there is no disc for it.
    bool FillRounded(const RectF& rect, Color colour, float cornerRadius);
    // Copies the layer's picture laid over the pending clear's colour; false when it cannot.
    bool DrawLayerOverClear(int layer);
    // Carries out a clear still waiting for the draw after it.
    void FinishPendingClear();
    // One copy of the shape's cached picture (thickness 0: filled); false when it is not cached.
    bool CopyRoundedShape(const RectF& rect, Color colour, float cornerRadius, int thickness);

    SDL_Window* _window;
    SDL_Renderer* _renderer;
    bool _software;
    int _outputW = 0;
    int _outputH = 0;
    std::unique_ptr<EmojiAtlas> _atlas;
    std::unique_ptr<TextCache> _texts;
    std::unique_ptr<SizedSpriteCache> _sized; // software renderer only
    std::unique_ptr<TurnedSpriteCache> _turned; // software renderer only
    std::unique_ptr<RoundedShapeCache> _shapes; // software renderer only
    std::unique_ptr<SdlLayers> _layers;
    std::unique_ptr<CornerDiscs> _corners;
    std::vector<RectF> _clips;
    // Reused geometry buffers: shapes allocate nothing once they have grown.
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<SDL_FPoint> _outer;
    std::vector<SDL_FPoint> _inner;
    DrawList _list;
    bool _skipUnchanged = false;
    bool _pending = false;
    bool _presentDue = false;
    // The frame drew only its dirty rectangles, which alone are presented.
    bool _partialPresent = false;
    bool _pendingClear = false;
    Color _pendingClearColour;
    bool _invalid = true;
    uint64_t _unchangedFrames = 0;
    uint64_t _partialFrames = 0;
    std::array<bool, SdlLayers::MaxLayers> _layerBegun{};
    // What each layer's picture was last drawn from.
    std::array<uint64_t, SdlLayers::MaxLayers> _layerHashes{};
    DirtyTiles _tiles;
    std::vector<SDL_Rect> _bounds;
    std::vector<SDL_Rect> _dirty;
    std::vector<RectF> _scanClips;
    // While only part of the screen is drawn again: every draw is clipped to it.
    SDL_Rect _base{0, 0, 0, 0};
    bool _baseActive = false;
};

} // namespace Hearthly::Platform
