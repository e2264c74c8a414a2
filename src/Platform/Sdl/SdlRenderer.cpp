/*
 * Records the draw calls of a frame in a list and carries them out later through SDL, in Flush,
 * which EndFrame and SaveScreenshot call. Create decides between a GPU renderer and the software
 * path, and the constructor makes the extra picture caches only for the latter. When unchanged
 * frames may be skipped, ScanTiles hashes the list by screen tile, and Flush then draws nothing,
 * only the changed rectangles or the whole frame. The methods starting with Do perform the
 * recorded commands and share one clip stack, which ApplyClip turns into SDL's clip. BeginFrame
 * must come before the draws and EndFrame after them.
 */
#include "Platform/Sdl/SdlRenderer.h"

#include "Platform/Sdl/SdlWindow.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <numbers>
#include <string_view>

namespace Hearthly::Platform
{

namespace
{
SDL_Color ToSdl(Color c)
{
    return {c.R, c.G, c.B, c.A};
}

// Clamps to 0..1 and rounds to the nearest byte, so 0.5 becomes 128. DrawnHash uses it as the
// drawing does, which lets two alphas that end on the same byte count as no change.
Uint8 ToByte(float v)
{
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

bool ContainsNoCase(std::string_view text, std::string_view part)
{
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// On Linux a graphics processor shows as a device node; without one, OpenGL can only be a software
// rasteriser, and making its context just to find that out would cost the launch time and some 60 MB.
bool NoGraphicsDevice()
{
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code error;
    // The overloads taking an error code report a failed lookup instead of throwing. An empty
    // directory does not count as a device, while one that exists but cannot be listed does,
    // because is_empty answers false on an error.
    if (std::filesystem::exists("/dev/dri", error) && !std::filesystem::is_empty("/dev/dri", error))
    {
        return false;
    }
    // Reached when /dev/dri is missing or empty; either of these nodes is still taken as a
    // graphics processor.
    return !std::filesystem::exists("/dev/nvidia0", error) && !std::filesystem::exists("/dev/nvidiactl", error);
#else
    return false;
#endif
}

// True when the renderer SDL made draws on the processor after all: its own software renderer
// (asked for with SDL_RENDER_DRIVER=software), or OpenGL on a software rasteriser (Mesa's llvmpipe
// and softpipe, SwiftShader), which costs far more than the game's own software path.
bool DrawsInSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    // When SDL cannot describe the renderer it is kept, since false here means no reason was found
    // to give it up.
    if (SDL_GetRendererInfo(renderer, &info) != 0)
    {
        return false;
    }
    const std::string_view name = info.name != nullptr ? info.name : "";
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || name == "software")
    {
        return true;
    }
    // A test for the start of the name, so "opengl" and "opengles2" both go on to the device
    // check, while other drivers are taken to use the hardware.
    if (name.rfind("opengl", 0) != 0)
    {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GlRenderer = 0x1F01;
    // The function is looked up through SDL, so the program needs no link to OpenGL itself. It
    // answers for the context current on this thread, so this has to run just after the renderer
    // was made; without a context it gives null and the renderer is kept.
    auto* getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* gl = getString != nullptr ? getString(GlRenderer) : nullptr;
    if (gl == nullptr)
    {
        return false;
    }
    const std::string_view device = reinterpret_cast<const char*>(gl);
    for (std::string_view software : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
    {
        if (ContainsNoCase(device, software))
        {
            return true;
        }
    }
    return false;
}
} // namespace

// Settles on the software path before making anything when it can, and otherwise tries a GPU
// renderer and judges the result. Returns null with a message in error when not even SDL's
// software renderer can be made; on success the new object owns the SDL renderer and destroys it,
// while the window stays the caller's.
std::unique_ptr<SdlRenderer> SdlRenderer::Create(SdlWindow& window, const RendererOptions& options,
                                                 std::string& error)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // Any one of these reasons is enough. The device lookup comes last and only without a driver
    // hint, so a driver named in the hint, other than "software", is tried even where no device
    // node is found.
    bool software = options.Software ||
                    (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) ||
                    (renderDriver != nullptr && std::strcmp(renderDriver, "software") == 0) ||
                    (renderDriver == nullptr && NoGraphicsDevice());
    SDL_Renderer* renderer = nullptr;
    if (!software)
    {
        renderer = SDL_CreateRenderer(
            window.Handle(), -1, SDL_RENDERER_ACCELERATED | (options.VSync ? SDL_RENDERER_PRESENTVSYNC : 0));
        // Chosen by what SDL made, not by what was asked for: a renderer drawing on the processor
        // gives way to the game's own software path.
        if (renderer != nullptr && DrawsInSoftware(renderer))
        {
            // A window can have only one renderer at a time, so this one must go before the
            // software renderer is made for the same window.
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
        software = renderer == nullptr; // no GPU renderer: fall back to software
    }
    if (!renderer)
    {
        // The window's pixels stay in memory: presenting them through an OpenGL texture would
        // cost more than drawing the frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window.Handle(), -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer)
    {
        error = std::string("Could not start drawing in the window (") + SDL_GetError() + ").";
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(window.Handle(), renderer, software, options));
}

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, bool software,
                         const RendererOptions& options)
    : _window(window), _renderer(renderer), _software(software),
      _atlas(std::make_unique<EmojiAtlas>(renderer, options.EmojiFont, options.BoldFont,
                                          options.SpriteCellSize)),
      _texts(std::make_unique<TextCache>(renderer, options.TextFont, options.BoldFont,
                                         options.TextCacheCapacity))
{
    // Smooth scaling on the software renderer goes through temporary surfaces on every
    // copy; it draws pre-scaled copies instead.
    _atlas->SetSmoothScaling(!software);
    // These three caches exist only on the software path. The drawing methods test the pointers
    // for null rather than asking _software, so a null cache is what sends them down the GPU way.
    if (software)
    {
        _atlas->SetKeepPixels(true);
        // The board, the houses beside it and the interface draw pictures at about a dozen sizes;
        // fewer cached sizes than that evict one another every frame.
        _sized = std::make_unique<SizedSpriteCache>(_renderer, *_atlas, 12);
        _turned = std::make_unique<TurnedSpriteCache>(_renderer);
        _shapes = std::make_unique<RoundedShapeCache>(_renderer);
    }
    _corners = std::make_unique<CornerDiscs>(_renderer);
    // Drawing only the changed parts relies on the previous frame's pixels still being in place.
    // The software renderer's window surface keeps them, whereas a GPU back buffer may hold
    // anything after a present.
    _skipUnchanged = software && options.SkipUnchangedFrames;
    _bounds.reserve(1024);
    _dirty.reserve(256);
    _scanClips.reserve(16);
    // SDL keeps this raw pointer until the destructor takes the watch away, so the object must
    // stay at one address for its whole life.
    SDL_AddEventWatch(&SdlRenderer::WatchWindow, this);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _clips.reserve(16);
    _vertices.reserve(256);
    _indices.reserve(768);
    // Gives DpiScale a real size to work with before the first BeginFrame.
    RefreshOutputSize();
}

SdlRenderer::~SdlRenderer()
{
    // Comes first, so that no window event can call into an object that is already being taken
    // apart.
    SDL_DelEventWatch(&SdlRenderer::WatchWindow, this);
    // Textures belong to the renderer: release them before it goes.
    _layers.reset();
    _corners.reset();
    _turned.reset();
    // Made on top of the atlas, so it is released before the atlas.
    _sized.reset();
    _texts.reset();
    _atlas.reset();
    SDL_DestroyRenderer(_renderer);
}

// Drops the scaled and turned copies made from the old pictures before the atlas is built again.
// The whole frame is marked for redrawing because the next commands may hash the same as before
// although the pictures behind the names have changed.
std::vector<std::string> SdlRenderer::LoadSprites(const std::vector<PictureLook>& sprites)
{
    if (_sized)
    {
        _sized->Clear();
    }
    if (_turned)
    {
        _turned->Clear();
    }
    _invalid = true;
    return _atlas->Build(sprites);
}

// A failed query leaves 0 by 0 rather than the old size; DpiScale then falls back to 1.
void SdlRenderer::RefreshOutputSize()
{
    if (SDL_GetRendererOutputSize(_renderer, &_outputW, &_outputH) != 0)
    {
        _outputW = 0;
        _outputH = 0;
    }
}

// Output pixels for each window unit, taken from the widths alone: an output 2560 wide in a window
// 1280 wide gives 2. The output width is the one last read by RefreshOutputSize.
float SdlRenderer::DpiScale() const
{
    int w = 0;
    SDL_GetWindowSize(_window, &w, nullptr);
    return w > 0 && _outputW > 0 ? static_cast<float>(_outputW) / static_cast<float>(w) : 1.0f;
}

void SdlRenderer::BeginFrame()
{
    RefreshOutputSize();
    _list.Reset();
    // Packs both sizes into one number, width in the upper 32 bits and height in the lower. Going
    // through uint32_t first keeps a sign from spreading into the other half.
    _list.Mix(static_cast<uint64_t>(static_cast<uint32_t>(_outputW)) << 32 | static_cast<uint32_t>(_outputH));
    _pending = true;
    // DrawLayer reads these flags to know which layers this frame has already recorded, since
    // their pictures are not drawn before Flush.
    _layerBegun.fill(false);
}

// Carries out the recorded frame at most once: _pending makes a second call do nothing, so a
// screenshot may flush early and EndFrame still presents the result through _presentDue. There are
// three outcomes: no changed tile means no drawing and no present, a large changed share means a
// full Replay, and anything between redraws rectangle by rectangle.
void SdlRenderer::Flush()
{
    if (!_pending)
    {
        return;
    }
    _pending = false;
    _presentDue = true;
    _partialPresent = false;
    if (_sized)
    {
        _sized->NextFrame();
    }
    if (_turned)
    {
        _turned->NextFrame();
    }
    if (_shapes)
    {
        _shapes->NextFrame();
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    if (!_skipUnchanged)
    {
        Replay();
        return;
    }
    _tiles.Resize(_outputW, _outputH);
    // The flag is taken before anything is drawn. If a layer then fails during this frame's
    // replay, it raises the flag again and that request lives on to the next frame.
    if (_invalid)
    {
        _tiles.Invalidate();
        _invalid = false;
    }
    ScanTiles();
    const float share = _tiles.Dirty(_dirty);
    if (_dirty.empty())
    {
        _presentDue = false;
        ++_unchangedFrames;
        return;
    }
    _tiles.Commit();
    // Every dirty rectangle costs its own pass over the command list, so from this share on a
    // single pass for the whole frame is used instead.
    if (share >= WholeFrameShare)
    {
        Replay();
        return;
    }
    ++_partialFrames;
    _partialPresent = true;
    // Has to come before the rectangles: ReplayScreen skips the draws inside layers and only
    // copies the finished pictures, possibly once for each rectangle.
    ReplayLayers();
    for (const SDL_Rect& rect : _dirty)
    {
        ReplayScreen(rect);
    }
}

// Walks the list without drawing and gives each visible command a pixel box and a hash, which are
// marked on the tiles the box touches. The boxes stay in _bounds under the command's index, where
// ReplayScreen uses them to pass over commands outside its rectangle, so both must work on the
// same unchanged list.
void SdlRenderer::ScanTiles()
{
    _tiles.Begin();
    const auto& commands = _list.Commands();
    _bounds.resize(commands.size());
    _scanClips.clear();
    int layer = -1;
    uint64_t layerHash = 0;
    const RectF screen{0, 0, static_cast<float>(_outputW), static_cast<float>(_outputH)};
    for (size_t i = 0; i < commands.size(); ++i)
    {
        const DrawList::Command& c = commands[i];
        // The empty box stays for commands that are clipped away, draw nothing or belong to a
        // layer. It intersects no rectangle, so ReplayScreen passes over them.
        _bounds[i] = {0, 0, 0, 0};
        RectF box;
        uint64_t hash = c.Hash;
        switch (c.Kind)
        {
        case DrawList::Op::PushClip:
            // Each entry is already cut to the one below it, so the top alone describes all the
            // nested clips.
            _scanClips.push_back(_scanClips.empty() ? c.Rect : _scanClips.back().Intersect(c.Rect));
            continue;
        case DrawList::Op::PopClip:
            if (!_scanClips.empty())
            {
                _scanClips.pop_back();
            }
            continue;
        case DrawList::Op::BeginLayer:
            layer = c.Layer;
            layerHash = c.Hash;
            continue;
        case DrawList::Op::EndLayer:
            if (layer >= 0)
            {
                // Kept from frame to frame: a frame that copies the layer without recording it
                // again finds the same hash and sees no change. A layer has to be recorded before
                // its copy for the new hash to count in the same frame.
                _layerHashes[static_cast<size_t>(layer)] = layerHash;
            }
            layer = -1;
            continue;
        default:
            break;
        }
        if (layer >= 0)
        {
            // Drawn into the layer's picture: it shows where the layer is copied.
            layerHash = DrawList::Combine(layerHash, c.Hash);
            continue;
        }
        switch (c.Kind)
        {
        case DrawList::Op::Clear:
            box = screen;
            break;
        case DrawList::Op::DrawLayer:
            box = screen;
            // The copy command looks the same in every frame; only the hash of the layer's
            // contents tells that its picture has changed.
            hash = DrawList::Combine(hash, _layerHashes[static_cast<size_t>(c.Layer)]);
            break;
        case DrawList::Op::DrawLine:
        {
            // Half the thickness is added around both end points. A line from (10, 20) to (30, 20)
            // with thickness 4 gets the box x 8, y 18, 24 wide and 4 high; without the extra a
            // level line would have no height and be dropped as empty.
            const float half = std::max(c.Thickness, 1.0f) * 0.5f;
            const float x0 = std::min(c.Rect.X, c.Rect.W);
            const float y0 = std::min(c.Rect.Y, c.Rect.H);
            box = {x0 - half, y0 - half, std::abs(c.Rect.W - c.Rect.X) + 2 * half,
                   std::abs(c.Rect.H - c.Rect.Y) + 2 * half};
            break;
        }
        case DrawList::Op::DrawSprite:
            box = c.Rect;
            if (c.Sprite.RotationDeg != 0)
            {
                // Turned about its centre: within the circle through its corners.
                const float r = 0.5f * std::sqrt(c.Rect.W * c.Rect.W + c.Rect.H * c.Rect.H);
                box = {c.Rect.CenterX() - r, c.Rect.CenterY() - r, 2 * r, 2 * r};
            }
            hash = DrawnHash(c, box);
            break;
        case DrawList::Op::DrawText:
            // This may already render the text into the cache. The size is only known from there,
            // and DoDrawText later asks with the same key. A text that cannot be made gives an
            // empty box and is skipped below.
            box = TextBox(_list.StringOf(c), c.Rect, c.Text);
            hash = DrawnHash(c, box);
            break;
        default:
            box = c.Rect;
            break;
        }
        if (!_scanClips.empty())
        {
            const RectF& clip = _scanClips.back();
            box = box.Intersect(clip);
            // The clip joins the hash because moving it changes what is seen even when the command
            // stays the same.
            hash = DrawList::CombineFloat(DrawList::CombineFloat(hash, clip.X), clip.Y);
            hash = DrawList::CombineFloat(DrawList::CombineFloat(hash, clip.W), clip.H);
        }
        if (box.IsEmpty())
        {
            continue;
        }
        // Two pixels more on each side for the rounding of whole-pixel copies.
        const int x0 = static_cast<int>(std::floor(box.X)) - 2;
        const int y0 = static_cast<int>(std::floor(box.Y)) - 2;
        const int x1 = static_cast<int>(std::ceil(box.Right())) + 2;
        const int y1 = static_cast<int>(std::ceil(box.Bottom())) + 2;
        // The far edges lie just past the box, so the difference is the size: 10.4 to 20.2 becomes
        // 8 to 23, which is 15 pixels.
        _bounds[i] = {x0, y0, x1 - x0, y1 - y0};
        _tiles.Mark(x0, y0, x1, y1, hash);
    }
}

// Hashes the command as it will land on the screen rather than as it was asked for. The rounding
// here must match DoDrawSprite and DoDrawText: if it were coarser than theirs, a visible change
// would leave old pixels standing, and if it were finer, tiles would be redrawn for nothing. The
// box is read only for text.
uint64_t SdlRenderer::DrawnHash(const DrawList::Command& c, const RectF& textBox) const
{
    // A figure swaying or growing by less than a pixel since the last frame leaves its tiles alone.
    DrawList::Command drawn = c;
    if (c.Kind == DrawList::Op::DrawText)
    {
        drawn.Rect = textBox;
        // Rounded and cut as the text cache's key is, so sizes 17.6 and 18.2 both count as 18. The
        // upright alignment is set to one fixed value because the placed box already contains its
        // effect; the sideways one stays, as it is part of the key.
        drawn.Text.Size = static_cast<float>(static_cast<int>(c.Text.Size + 0.5f));
        drawn.Text.WrapWidth = static_cast<float>(static_cast<int>(c.Text.WrapWidth));
        drawn.Text.VAlign = VerticalAlign::Top;
        return DrawList::HashOf(drawn, _list.StringOf(c));
    }
    const bool flipped = c.Sprite.FlipX || c.Sprite.FlipY;
    // In this case DoDrawSprite uses the exact place and angle, so every small difference has to
    // show in the hash.
    if (c.Sprite.RotationDeg != 0 && flipped)
    {
        // Turned freely by SDL.
        return c.Hash;
    }
    // Both alphas are folded into the one byte that reaches the screen, and the tint's own is
    // zeroed so that it does not count twice. Alpha 0.5 with tint alpha 255 and alpha 1 with tint
    // alpha 128 both give 128. The field holds 0 to 255 here, which is fine only because this copy
    // is hashed and not drawn.
    drawn.Sprite.Alpha = ToByte(c.Sprite.Alpha * (c.Sprite.Tint.A / 255.0f));
    drawn.Sprite.Tint.A = 0;
    drawn.Rect = {std::round(c.Rect.X), std::round(c.Rect.Y), static_cast<float>(std::lround(c.Rect.W)),
                  static_cast<float>(std::lround(c.Rect.H))};
    uint64_t hash = 0;
    if (c.Sprite.RotationDeg != 0)
    {
        // A turned copy is placed by its centre.
        drawn.Sprite.RotationDeg = static_cast<float>(TurnedSpriteCache::Steps(c.Sprite.RotationDeg));
        const float cx = c.Rect.CenterX();
        const float cy = c.Rect.CenterY();
        // The copy's left edge is the centre minus half its width, rounded, and its width is not
        // known here. An even width moves with the rounded centre and an odd one with the centre
        // less half a pixel, so both are hashed, across and down.
        for (const float v : {cx, cx - 0.5f, cy, cy - 0.5f})
        {
            hash = DrawList::Combine(hash, static_cast<uint64_t>(std::lround(v)));
        }
    }
    return DrawList::Combine(DrawList::HashOf(drawn, _list.StringOf(c)), hash);
}

// Draws only what lies between BeginLayer and EndLayer and leaves the frame itself alone. It runs
// while no base rectangle is active, so a layer's picture is drawn whole even when just a small
// part of the screen has changed.
void SdlRenderer::ReplayLayers()
{
    bool inLayer = false;
    bool dropping = false;
    for (const DrawList::Command& c : _list.Commands())
    {
        if (c.Kind == DrawList::Op::BeginLayer)
        {
            inLayer = true;
            dropping = !DoBeginLayer(c.Layer);
            // Combined with the old value, so that a later layer which succeeds does not take back
            // the request for a full redraw.
            _invalid = _invalid || dropping;
            continue;
        }
        if (!inLayer)
        {
            continue;
        }
        if (c.Kind == DrawList::Op::EndLayer)
        {
            if (!dropping)
            {
                DoEndLayer();
            }
            inLayer = false;
            continue;
        }
        if (!dropping)
        {
            Execute(c);
        }
    }
}

// Draws one changed rectangle again by going through the list in its recorded order, so that
// overlapping draws stack as they do in a full frame. While _baseActive is set, _base limits both
// the clip and the clear, and nothing outside the rectangle is touched.
void SdlRenderer::ReplayScreen(const SDL_Rect& rect)
{
    _base = rect;
    _baseActive = true;
    _clips.clear();
    ApplyClip();
    const auto& commands = _list.Commands();
    bool inLayer = false;
    for (size_t i = 0; i < commands.size(); ++i)
    {
        const DrawList::Command& c = commands[i];
        switch (c.Kind)
        {
        case DrawList::Op::BeginLayer:
            inLayer = true;
            continue;
        case DrawList::Op::EndLayer:
            inLayer = false;
            continue;
        case DrawList::Op::PushClip:
        case DrawList::Op::PopClip:
            if (!inLayer)
            {
                // Clips are carried out even where the draws between them are skipped, or the
                // stack would no longer fit the draws that follow. Those inside a layer belong to
                // its picture and were handled by ReplayLayers.
                Execute(c);
            }
            continue;
        default:
            break;
        }
        if (inLayer || !SDL_HasIntersection(&_bounds[i], &rect))
        {
            continue;
        }
        Execute(c);
    }
    // A clear still waiting must be done while _base is active; afterwards it would wipe the whole
    // frame.
    FinishPendingClear();
    _baseActive = false;
    _clips.clear();
    ApplyClip();
}

RectF SdlRenderer::TextBox(std::string_view text, const RectF& box, const TextStyle& style)
{
    const TextCache::Entry* entry = _texts->Get(text, static_cast<int>(style.Size + 0.5f), style.Bold,
                                                static_cast<int>(style.WrapWidth), style.Align);
    if (!entry)
    {
        return {};
    }
    return TextPlace(*entry, box, style);
}

// Left and top are the cases without a branch. The text is not cut to the box: centred in a box
// 100 wide, an entry 120 wide starts 10 pixels to the left of it.
RectF SdlRenderer::TextPlace(const TextCache::Entry& entry, const RectF& box, const TextStyle& style)
{
    float x = box.X;
    if (style.Align == TextAlign::Center)
    {
        x = box.X + (box.W - entry.W) * 0.5f;
    }
    else if (style.Align == TextAlign::Right)
    {
        x = box.Right() - entry.W;
    }
    float y = box.Y;
    if (style.VAlign == VerticalAlign::Middle)
    {
        y = box.Y + (box.H - entry.H) * 0.5f;
    }
    else if (style.VAlign == VerticalAlign::Bottom)
    {
        y = box.Bottom() - entry.H;
    }
    // Whole pixels keep text crisp.
    return {std::round(x), std::round(y), static_cast<float>(entry.W), static_cast<float>(entry.H)};
}

// Draws the whole list in order, layers included, so a layer recorded before its copy has its
// picture ready when the copy comes.
void SdlRenderer::Replay()
{
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Draws into a layer that could not begin are dropped with it.
    bool dropping = false;
    for (const DrawList::Command& c : _list.Commands())
    {
        if (c.Kind == DrawList::Op::BeginLayer)
        {
            dropping = !DoBeginLayer(c.Layer);
            // The layer's picture is missing: the next frame draws everything again.
            _invalid = _invalid || dropping;
            continue;
        }
        if (c.Kind == DrawList::Op::EndLayer)
        {
            if (!dropping)
            {
                DoEndLayer();
            }
            dropping = false;
            continue;
        }
        if (!dropping)
        {
            Execute(c);
        }
    }
    // A clear with no draw after it would otherwise stay waiting and never reach the screen.
    FinishPendingClear();
}

// Performs one command, with the waiting clear handled first. Inside a layer nothing waits,
// because the clear there belongs to the layer's own picture.
void SdlRenderer::Execute(const DrawList::Command& c)
{
    // An opaque clear of the screen waits for the next draw: a layer copied over it right away is
    // copied from its picture laid over that colour, without blending and without the clear.
    if (_layers == nullptr || !_layers->IsDrawing())
    {
        if (c.Kind == DrawList::Op::Clear && c.Colour.A == 255)
        {
            // A second opaque clear simply takes the place of a waiting one, as it would cover it
            // anyway.
            _pendingClear = true;
            _pendingClearColour = c.Colour;
            return;
        }
        // Clip commands draw nothing, so the clear can go on waiting past them.
        if (_pendingClear && c.Kind != DrawList::Op::PushClip && c.Kind != DrawList::Op::PopClip)
        {
            _pendingClear = false;
            // The combined copy stands for the clear as well, and a clip would cut it short, so it
            // is tried only without one. If it fails, the clear is done below and the layer then
            // takes its ordinary way through the switch.
            if (c.Kind == DrawList::Op::DrawLayer && _clips.empty() && DrawLayerOverClear(c.Layer))
            {
                return;
            }
            DoClear(_pendingClearColour);
        }
    }
    switch (c.Kind)
    {
    case DrawList::Op::Clear:
        DoClear(c.Colour);
        break;
    case DrawList::Op::FillRect:
        DoFillRect(c.Rect, c.Colour, c.Radius);
        break;
    case DrawList::Op::DrawRect:
        DoDrawRect(c.Rect, c.Colour, c.Thickness, c.Radius);
        break;
    case DrawList::Op::DrawLine:
        DoDrawLine(c.Rect.X, c.Rect.Y, c.Rect.W, c.Rect.H, c.Colour, c.Thickness);
        break;
    case DrawList::Op::DrawSprite:
        DoDrawSprite(_list.StringOf(c), c.Rect, c.Sprite);
        break;
    case DrawList::Op::DrawText:
        DoDrawText(_list.StringOf(c), c.Rect, c.Text);
        break;
    case DrawList::Op::PushClip:
        DoPushClip(c.Rect);
        break;
    case DrawList::Op::PopClip:
        DoPopClip();
        break;
    case DrawList::Op::DrawLayer:
        DoDrawLayer(c.Layer);
        break;
    case DrawList::Op::BeginLayer:
    case DrawList::Op::EndLayer:
        break;
    }
}

// Presents only when Flush has drawn something; after an unchanged frame the window is left as it
// is.
void SdlRenderer::EndFrame()
{
    Flush();
    if (_presentDue)
    {
        if (_partialPresent)
        {
            // Only the redrawn rectangles go to the window: the rest of it shows what it showed.
            SDL_RenderFlush(_renderer);
            // SDL gathers draw commands and runs them later, so without the flush before this line
            // the new pixels might not be in the window surface yet.
            SDL_UpdateWindowSurfaceRects(_window, _dirty.data(), static_cast<int>(_dirty.size()));
        }
        else
        {
            SDL_RenderPresent(_renderer);
        }
        _presentDue = false;
    }
}

void SdlRenderer::Invalidate()
{
    _invalid = true;
}

// SDL calls this as events arrive, possibly in the middle of building a frame, so it only raises a
// flag that Flush picks up. The window's id is not compared, and an event of another window merely
// costs a full redraw. SDL ignores what a watch returns.
int SdlRenderer::WatchWindow(void* self, SDL_Event* event)
{
    // A window shown again, uncovered or resized may have lost what was drawn in it.
    if (event->type == SDL_WINDOWEVENT)
    {
        switch (event->window.event)
        {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            static_cast<SdlRenderer*>(self)->Invalidate();
            break;
        default:
            break;
        }
    }
    else if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
    {
        static_cast<SdlRenderer*>(self)->Invalidate();
    }
    return 1;
}

// Recorded even with alpha 0, unlike fills, lines, sprites and text, because a clear replaces what
// is there instead of blending over it.
void SdlRenderer::Clear(Color colour)
{
    DrawList::Command c;
    c.Kind = DrawList::Op::Clear;
    c.Colour = colour;
    _list.Add(c);
}

void SdlRenderer::FillRect(const RectF& rect, Color colour, float cornerRadius)
{
    // Draws that leave no mark are kept out of the list, so they cannot make a tile count as
    // changed.
    if (rect.IsEmpty() || colour.A == 0)
    {
        return;
    }
    DrawList::Command c;
    c.Kind = DrawList::Op::FillRect;
    c.Rect = rect;
    c.Colour = colour;
    c.Radius = cornerRadius;
    _list.Add(c);
}

void SdlRenderer::DrawRect(const RectF& rect, Color colour, float thickness, float cornerRadius)
{
    if (rect.IsEmpty() || colour.A == 0 || thickness <= 0)
    {
        return;
    }
    DrawList::Command c;
    c.Kind = DrawList::Op::DrawRect;
    c.Rect = rect;
    c.Colour = colour;
    c.Thickness = thickness;
    c.Radius = cornerRadius;
    _list.Add(c);
}

void SdlRenderer::DrawLine(float x1, float y1, float x2, float y2, Color colour, float thickness)
{
    if (colour.A == 0)
    {
        return;
    }
    DrawList::Command c;
    c.Kind = DrawList::Op::DrawLine;
    // Not a real rectangle: W and H carry the second end point, and ScanTiles and Execute unpack
    // it that way.
    c.Rect = {x1, y1, x2, y2};
    c.Colour = colour;
    c.Thickness = thickness;
    _list.Add(c);
}

void SdlRenderer::DrawSprite(std::string_view name, const RectF& dest, const SpriteStyle& style)
{
    if (dest.IsEmpty() || style.Alpha * (style.Tint.A / 255.0f) <= 0)
    {
        return;
    }
    DrawList::Command c;
    c.Kind = DrawList::Op::DrawSprite;
    c.Rect = dest;
    c.Sprite = style;
    _list.Add(c, name);
}

void SdlRenderer::DrawText(std::string_view text, const RectF& box, const TextStyle& style)
{
    // An empty box is no reason to drop the text, since the box only places it and does not cut
    // it.
    if (style.Colour.A == 0 || text.empty())
    {
        return;
    }
    DrawList::Command c;
    c.Kind = DrawList::Op::DrawText;
    c.Rect = box;
    c.Text = style;
    _list.Add(c, text);
}

// An empty rectangle is recorded too. Leaving it out would make the matching PopClip remove the
// clip outside it.
void SdlRenderer::PushClip(const RectF& rect)
{
    DrawList::Command c;
    c.Kind = DrawList::Op::PushClip;
    c.Rect = rect;
    _list.Add(c);
}

void SdlRenderer::PopClip()
{
    DrawList::Command c;
    c.Kind = DrawList::Op::PopClip;
    _list.Add(c);
}

// On false nothing has been recorded, so draws that follow would land in the frame itself. True
// means only that the layer was recorded: its texture is made during the replay, and if that fails
// its draws are dropped and the next frame is drawn in full.
bool SdlRenderer::BeginLayer(int layer)
{
    if (layer < 0 || layer >= SdlLayers::MaxLayers || !SDL_RenderTargetSupported(_renderer))
    {
        return false;
    }
    _layerBegun[static_cast<size_t>(layer)] = true;
    DrawList::Command c;
    c.Kind = DrawList::Op::BeginLayer;
    c.Layer = layer;
    _list.Add(c);
    return true;
}

void SdlRenderer::EndLayer()
{
    DrawList::Command c;
    c.Kind = DrawList::Op::EndLayer;
    _list.Add(c);
}

// False means that there is no picture to copy and nothing was recorded, so the caller has to draw
// the contents some other way.
bool SdlRenderer::DrawLayer(int layer)
{
    if (layer < 0 || layer >= SdlLayers::MaxLayers)
    {
        return false;
    }
    // Drawn by an earlier frame at this size, or by this frame before the copy comes.
    if (!_layerBegun[static_cast<size_t>(layer)] && !(_layers && _layers->IsDrawn(layer, _outputW, _outputH)))
    {
        return false;
    }
    DrawList::Command c;
    c.Kind = DrawList::Op::DrawLayer;
    c.Layer = layer;
    _list.Add(c);
    return true;
}

void SdlRenderer::DoClear(Color colour)
{
    SDL_SetRenderDrawColor(_renderer, colour.R, colour.G, colour.B, colour.A);
    if (!_baseActive)
    {
        SDL_RenderClear(_renderer);
        return;
    }
    // A clear ignores the clip: only the part drawn again is cleared.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(_renderer, &_base);
    // Flush turns blending on once for the whole replay, so it has to be put back here for the
    // draws that follow.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// Straight pieces for each quarter circle, growing with the radius: 20 gives 8, 5 would give 2 and
// is raised to 3, and 60 would give 24 and is held at 16. Zero stands for a square corner.
int SdlRenderer::SegmentsFor(float radius)
{
    return radius <= 0.5f ? 0 : std::clamp(static_cast<int>(radius / 2.5f), 3, 16);
}

// Writes 4 * (segments + 1) points, 36 for 8 segments and 4 for none, whatever the radius is.
// DoDrawRect depends on that to pair the points of two rings one to one. A radius above half the
// shorter side is reduced to it, so the corners cannot cross.
void SdlRenderer::RoundedRing(const RectF& rect, float radius, int segments,
                              std::vector<SDL_FPoint>& out) const
{
    out.clear();
    radius = std::clamp(radius, 0.0f, std::min(rect.W, rect.H) * 0.5f);
    constexpr float pi = std::numbers::pi_v<float>;
    // Corner centres clockwise from the top left (screen y grows downward).
    const float cx[4] = {rect.X + radius, rect.Right() - radius, rect.Right() - radius, rect.X + radius};
    const float cy[4] = {rect.Y + radius, rect.Y + radius, rect.Bottom() - radius, rect.Bottom() - radius};
    for (int corner = 0; corner < 4; ++corner)
    {
        // With y growing downward, the angle pi points left and the sweep runs on to the top, so
        // the first corner begins on the left edge and all points follow clockwise.
        const float start = pi + corner * pi * 0.5f;
        for (int s = 0; s <= segments; ++s)
        {
            const float a = segments == 0 ? start + pi * 0.25f : start + (pi * 0.5f) * s / segments;
            const float r = segments == 0 ? 0.0f : radius;
            out.push_back({cx[corner] + std::cos(a) * r, cy[corner] + std::sin(a) * r});
        }
    }
}

// Fills the ring with one triangle from the centre to each of its edges. The ring must be visible
// from that centre all round, as a rounded rectangle's is.
void SdlRenderer::Fan(const std::vector<SDL_FPoint>& ring, float cx, float cy, Color colour)
{
    _vertices.clear();
    _indices.clear();
    const SDL_Color c = ToSdl(colour);
    _vertices.push_back({{cx, cy}, c, {0, 0}});
    for (const SDL_FPoint& p : ring)
    {
        _vertices.push_back({p, c, {0, 0}});
    }
    const int n = static_cast<int>(ring.size());
    for (int i = 0; i < n; ++i)
    {
        _indices.push_back(0);
        _indices.push_back(1 + i);
        // Vertex 0 is the centre, so ring points count from 1. The remainder closes the ring: with
        // 36 points the last triangle joins vertices 36 and 1.
        _indices.push_back(1 + (i + 1) % n);
    }
    SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
}

// Tries the ways to fill in turn: a plain rectangle, a ready-made shape on the software path,
// bands with disc corners, and last a triangle fan when no disc can be had.
void SdlRenderer::DoFillRect(const RectF& rect, Color colour, float cornerRadius)
{
    if (rect.IsEmpty() || colour.A == 0)
    {
        return;
    }
    if (cornerRadius <= 0.5f)
    {
        SDL_SetRenderDrawColor(_renderer, colour.R, colour.G, colour.B, colour.A);
        const SDL_FRect r{rect.X, rect.Y, rect.W, rect.H};
        SDL_RenderFillRectF(_renderer, &r);
        return;
    }
    if (CopyRoundedShape(rect, colour, cornerRadius, 0))
    {
        return;
    }
    if (FillRounded(rect, colour, cornerRadius))
    {
        return;
    }
    RoundedRing(rect, cornerRadius, SegmentsFor(cornerRadius), _outer);
    Fan(_outer, rect.CenterX(), rect.CenterY(), colour);
}

// Thickness 0 asks for a filled shape and anything above for an outline. False means nothing was
// drawn and the caller must find another way. The colour is part of the request, so none is set on
// the texture before copying.
bool SdlRenderer::CopyRoundedShape(const RectF& rect, Color colour, float cornerRadius, int thickness)
{
    if (!_shapes)
    {
        return false;
    }
    // Whole pixels, as the corners of a fill are.
    const int x0 = static_cast<int>(std::lround(rect.X));
    const int y0 = static_cast<int>(std::lround(rect.Y));
    // The size comes from the rounded edges, not from the rounded width, so shapes sharing an edge
    // still meet: x 10.4 and width 20.3 run from 10 to 31, which is 21 pixels.
    const int w = static_cast<int>(std::lround(rect.Right())) - x0;
    const int h = static_cast<int>(std::lround(rect.Bottom())) - y0;
    if (w <= 0 || h <= 0)
    {
        return false;
    }
    const int r = std::clamp(static_cast<int>(std::lround(cornerRadius)), 0, std::min(w, h) / 2);
    SDL_Texture* shape = _shapes->Get(w, h, r, thickness, colour);
    if (shape == nullptr)
    {
        return false;
    }
    const SDL_Rect at{x0, y0, w, h};
    SDL_RenderCopy(_renderer, shape, nullptr, &at);
    return true;
}

// True also when the rectangle rounds away to nothing, as there is nothing left to draw; false
// only when there is no disc. That happens too when the shape is a single pixel wide or high,
// because half of 1 is a radius of 0.
bool SdlRenderer::FillRounded(const RectF& rect, Color colour, float cornerRadius)
{
    // Whole pixels, so that the three rectangles and four corners meet without a seam or an
    // overlap (which would show twice as dark in a see-through colour).
    const int x0 = static_cast<int>(std::lround(rect.X));
    const int y0 = static_cast<int>(std::lround(rect.Y));
    const int x1 = static_cast<int>(std::lround(rect.Right()));
    const int y1 = static_cast<int>(std::lround(rect.Bottom()));
    const int w = x1 - x0;
    const int h = y1 - y0;
    if (w <= 0 || h <= 0)
    {
        return true;
    }
    const int r = std::min(static_cast<int>(std::lround(cornerRadius)), std::min(w, h) / 2);
    SDL_Texture* disc = r >= 1 ? _corners->Disc(r) : nullptr;
    if (disc == nullptr)
    {
        return false;
    }
    SDL_SetRenderDrawColor(_renderer, colour.R, colour.G, colour.B, colour.A);
    SDL_Rect bands[3];
    int count = 0;
    // For 100 by 40 with radius 10 the middle band is 100 by 20 at y 10, and the upper and lower
    // bands are 80 by 10 starting at x 10, which leaves four squares of 10 for the corners. When a
    // side equals twice the radius the bands along it would be empty and are left out.
    if (h > 2 * r)
    {
        bands[count++] = {x0, y0 + r, w, h - 2 * r};
    }
    if (w > 2 * r)
    {
        bands[count++] = {x0 + r, y0, w - 2 * r, r};
        bands[count++] = {x0 + r, y1 - r, w - 2 * r, r};
    }
    if (count > 0)
    {
        SDL_RenderFillRects(_renderer, bands, count);
    }
    // The disc is fetched by radius alone and coloured here, so it still carries the colour of the
    // previous shape until both values are set.
    SDL_SetTextureColorMod(disc, colour.R, colour.G, colour.B);
    SDL_SetTextureAlphaMod(disc, colour.A);
    // The disc is 2r wide and its four quarters are matched by index with the corners: top left,
    // top right, bottom left, bottom right.
    const SDL_Rect quarters[4] = {{0, 0, r, r}, {r, 0, r, r}, {0, r, r, r}, {r, r, r, r}};
    const SDL_Rect corners[4] = {{x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
    for (int i = 0; i < 4; ++i)
    {
        SDL_RenderCopy(_renderer, disc, &quarters[i], &corners[i]);
    }
    return true;
}

void SdlRenderer::DoDrawRect(const RectF& rect, Color colour, float thickness, float cornerRadius)
{
    if (rect.IsEmpty() || colour.A == 0 || thickness <= 0)
    {
        return;
    }
    if (cornerRadius <= 0.5f && thickness <= 1.0f)
    {
        SDL_SetRenderDrawColor(_renderer, colour.R, colour.G, colour.B, colour.A);
        const SDL_FRect r{rect.X, rect.Y, rect.W, rect.H};
        SDL_RenderDrawRectF(_renderer, &r);
        return;
    }
    // Held at 1 or more because 0 means a filled shape: a thickness of 0.4 would round to 0 and
    // fill the whole rectangle.
    if (CopyRoundedShape(rect, colour, cornerRadius, std::max(1, static_cast<int>(std::lround(thickness)))))
    {
        return;
    }
    // At half the shorter side the inner ring shrinks to a line or a point; any thicker and it
    // would turn inside out.
    thickness = std::min(thickness, std::min(rect.W, rect.H) * 0.5f);
    const int segments = SegmentsFor(cornerRadius);
    RoundedRing(rect, cornerRadius, segments, _outer);
    // The inner ring uses the outer one's segment count so that the points pair up. Its radius is
    // smaller by the thickness, which keeps the border evenly wide round the corners: radius 10
    // with thickness 3 gives 7 inside.
    RoundedRing({rect.X + thickness, rect.Y + thickness, rect.W - 2 * thickness, rect.H - 2 * thickness},
                std::max(0.0f, cornerRadius - thickness), segments, _inner);
    _vertices.clear();
    _indices.clear();
    const SDL_Color c = ToSdl(colour);
    const int n = static_cast<int>(_outer.size());
    for (int i = 0; i < n; ++i)
    {
        _vertices.push_back({_outer[i], c, {0, 0}});
        _vertices.push_back({_inner[i], c, {0, 0}});
    }
    for (int i = 0; i < n; ++i)
    {
        // Outer points have even indices and inner points odd ones. Each step joins pair a to the
        // next pair b with two triangles, and of 36 pairs the last joins 70 back to 0.
        const int a = 2 * i;
        const int b = 2 * ((i + 1) % n);
        _indices.insert(_indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
    SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
}

void SdlRenderer::DoDrawLine(float x1, float y1, float x2, float y2, Color colour, float thickness)
{
    if (colour.A == 0)
    {
        return;
    }
    if (thickness <= 1.0f)
    {
        SDL_SetRenderDrawColor(_renderer, colour.R, colour.G, colour.B, colour.A);
        SDL_RenderDrawLineF(_renderer, x1, y1, x2, y2);
        return;
    }
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A thick line without length has no direction, and going on would divide by zero.
    if (length <= 0)
    {
        return;
    }
    // A step of half the thickness at right angles to the line. From (0, 0) to (10, 0) with
    // thickness 4 it is (0, 2), so the four corners lie at y 2 and y -2.
    const float nx = -dy / length * thickness * 0.5f;
    const float ny = dx / length * thickness * 0.5f;
    const SDL_Color c = ToSdl(colour);
    const SDL_Vertex quad[4] = {{{x1 + nx, y1 + ny}, c, {0, 0}},
                                {{x2 + nx, y2 + ny}, c, {0, 0}},
                                {{x2 - nx, y2 - ny}, c, {0, 0}},
                                {{x1 - nx, y1 - ny}, c, {0, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, nullptr, quad, 4, indices, 6);
}

// Draws from the most ready-made copy there is: a scaled one for an upright picture and a turned
// one for a rotated picture, both only on the software path, or else the atlas picture through
// SDL's own scaling and turning. An unknown name draws nothing.
void SdlRenderer::DoDrawSprite(std::string_view name, const RectF& dest, const SpriteStyle& style)
{
    const EmojiAtlas::Sprite* sprite = _atlas->Find(name);
    const float alpha = style.Alpha * (style.Tint.A / 255.0f);
    if (!sprite || dest.IsEmpty() || alpha <= 0)
    {
        return;
    }
    SDL_FRect d{dest.X, dest.Y, dest.W, dest.H};
    const int flip = (style.FlipX ? SDL_FLIP_HORIZONTAL : 0) | (style.FlipY ? SDL_FLIP_VERTICAL : 0);
    float degrees = style.RotationDeg;
    if (_sized && (style.RotationDeg == 0 || flip == 0))
    {
        // Whole pixels, so the pre-scaled copy is blended without scaling; the tiles tell changes
        // apart by whole pixels too.
        const int w = static_cast<int>(std::lround(dest.W));
        const int h = static_cast<int>(std::lround(dest.H));
        d = {std::round(dest.X), std::round(dest.Y), static_cast<float>(w), static_cast<float>(h)};
        if (style.RotationDeg != 0)
        {
            // If no turned copy can be had, SDL turns the picture by this stepped angle, which is
            // the one DrawnHash has hashed.
            degrees = static_cast<float>(TurnedSpriteCache::Steps(style.RotationDeg));
        }
        else if (const EmojiAtlas::Sprite* sized = _sized->Get(*sprite, w, h))
        {
            sprite = sized;
        }
    }
    if (_turned && style.RotationDeg != 0 && flip == 0)
    {
        const int w = static_cast<int>(std::lround(dest.W));
        const int h = static_cast<int>(std::lround(dest.H));
        if (const TurnedSpriteCache::Copy* turned = _turned->Get(*sprite, w, h, style.RotationDeg))
        {
            // Making a copy draws into a picture of its own: the frame's target and clip come back.
            ApplyClip();
            SDL_SetTextureColorMod(turned->Texture, style.Tint.R, style.Tint.G, style.Tint.B);
            SDL_SetTextureAlphaMod(turned->Texture, ToByte(alpha));
            // The turned copy has a size of its own, so it is placed by its centre: a centre of 50
            // and a width of 21 give 39.5, rounded to 40. The unrounded rectangle is used, as in
            // DrawnHash.
            const SDL_Rect at{static_cast<int>(std::lround(dest.CenterX() - turned->W * 0.5f)),
                              static_cast<int>(std::lround(dest.CenterY() - turned->H * 0.5f)), turned->W, turned->H};
            SDL_RenderCopy(_renderer, turned->Texture, nullptr, &at);
            return;
        }
        ApplyClip();
    }
    // Tint and alpha stay on the texture from one draw to the next, so both are set before every
    // copy.
    SDL_SetTextureColorMod(sprite->Page, style.Tint.R, style.Tint.G, style.Tint.B);
    SDL_SetTextureAlphaMod(sprite->Page, ToByte(alpha));
    if (style.RotationDeg == 0 && flip == 0)
    {
        SDL_RenderCopyF(_renderer, sprite->Page, &sprite->Source, &d);
    }
    else
    {
        // With a null pivot SDL turns about the middle of the target rectangle, which is what
        // ScanTiles assumes for its box.
        SDL_RenderCopyExF(_renderer, sprite->Page, &sprite->Source, &d, degrees, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

bool SdlRenderer::HasSprite(std::string_view name) const
{
    return _atlas->Find(name) != nullptr;
}

void SdlRenderer::DoDrawText(std::string_view text, const RectF& box, const TextStyle& style)
{
    if (style.Colour.A == 0)
    {
        return;
    }
    const TextCache::Entry* entry = _texts->Get(text, static_cast<int>(style.Size + 0.5f), style.Bold,
                                                static_cast<int>(style.WrapWidth), style.Align);
    if (!entry)
    {
        return;
    }
    const RectF place = TextPlace(*entry, box, style);
    const SDL_FRect d{place.X, place.Y, place.W, place.H};
    // The colour is not part of the cache key; it is laid over the entry here, so one entry serves
    // the same text in different colours.
    SDL_SetTextureColorMod(entry->Texture, style.Colour.R, style.Colour.G, style.Colour.B);
    SDL_SetTextureAlphaMod(entry->Texture, style.Colour.A);
    SDL_RenderCopyF(_renderer, entry->Texture, nullptr, &d);
}

// Measures the very entry that DoDrawText will copy, so the size matches what is drawn. Asking
// makes the entry if it is not there yet; a text that cannot be made has the size of a default
// TextSize.
TextSize SdlRenderer::MeasureText(std::string_view text, const TextStyle& style)
{
    const TextCache::Entry* entry = _texts->Get(text, static_cast<int>(style.Size + 0.5f), style.Bold,
                                                static_cast<int>(style.WrapWidth), style.Align);
    return entry ? TextSize{static_cast<float>(entry->W), static_cast<float>(entry->H)} : TextSize{};
}

// The layers object is made on first use, which is why other methods have to allow for a null
// _layers.
bool SdlRenderer::DoBeginLayer(int layer)
{
    if (!_layers)
    {
        _layers = std::make_unique<SdlLayers>(_renderer);
    }
    if (!_layers->Begin(layer, _outputW, _outputH))
    {
        return false;
    }
    // A target starts unclipped; the layer is drawn whole.
    SDL_RenderSetClipRect(_renderer, nullptr);
    return true;
}

void SdlRenderer::DoEndLayer()
{
    if (_layers)
    {
        _layers->End();
        // DoBeginLayer lifted the clip, so the one in force in the frame is set again.
        ApplyClip();
    }
}

bool SdlRenderer::DoDrawLayer(int layer)
{
    return _layers && _layers->Draw(layer, _outputW, _outputH);
}

// Copies the layer and the waiting clear's colour in one go. On false Execute still has to clear
// and copy the layer separately.
bool SdlRenderer::DrawLayerOverClear(int layer)
{
    SDL_Texture* composite =
        _layers ? _layers->OverBackground(layer, _outputW, _outputH, ToSdl(_pendingClearColour)) : nullptr;
    // Comes before the null check, because the attempt may have drawn into another picture whether
    // or not it gave one back.
    ApplyClip();
    if (composite == nullptr)
    {
        return false;
    }
    // Clipped to the part drawn again, as the clear is.
    return SDL_RenderCopy(_renderer, composite, nullptr, nullptr) == 0;
}

void SdlRenderer::FinishPendingClear()
{
    if (_pendingClear)
    {
        _pendingClear = false;
        DoClear(_pendingClearColour);
    }
}

void SdlRenderer::ApplyClip()
{
    if (_clips.empty())
    {
        SDL_RenderSetClipRect(_renderer, _baseActive ? &_base : nullptr);
        return;
    }
    const RectF& c = _clips.back();
    const int x0 = static_cast<int>(std::floor(c.X));
    const int y0 = static_cast<int>(std::floor(c.Y));
    const int x1 = static_cast<int>(std::ceil(c.Right()));
    const int y1 = static_cast<int>(std::ceil(c.Bottom()));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (_baseActive)
    {
        SDL_Rect both{0, 0, 0, 0};
        if (!SDL_IntersectRect(&r, &_base, &both))
        {
            // Without an overlap the clip must be an empty rectangle that lets nothing through;
            // passing null would lift clipping altogether.
            both = {_base.x, _base.y, 0, 0};
        }
        r = both;
    }
    SDL_RenderSetClipRect(_renderer, &r);
}

void SdlRenderer::DoPushClip(const RectF& rect)
{
    _clips.push_back(_clips.empty() ? rect : _clips.back().Intersect(rect));
    ApplyClip();
}

void SdlRenderer::DoPopClip()
{
    // A pop too many is ignored. ScanTiles does the same, so its clips stay in step with these.
    if (!_clips.empty())
    {
        _clips.pop_back();
    }
    ApplyClip();
}

// Returns an empty string on success and a message otherwise. It reads the pixels before the
// present, after which a back buffer need not keep them; the frame is still shown by EndFrame
// afterwards.
std::string SdlRenderer::SaveScreenshot(const std::string& path)
{
    // The picture is of this frame's draws.
    Flush();
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0)
    {
        return std::string("Could not read the window size (") + SDL_GetError() + ")";
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
    {
        return std::string("Could not make the screenshot (") + SDL_GetError() + ")";
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    const int read =
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
    ApplyClip();
    std::string error;
    if (read != 0)
    {
        error = std::string("Could not read the window's pixels (") + SDL_GetError() + ")";
    }
    else
    {
        // The window has no transparency: make the picture opaque whatever the back buffer kept.
        for (int y = 0; y < h; ++y)
        {
            // The pitch counts bytes and may be more than the row's pixels need, so the step to a
            // row is made on a byte pointer.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < w; ++x)
            {
                row[x] |= 0xFF000000u;
            }
        }
        if (IMG_SavePNG(surface, path.c_str()) != 0)
        {
            error = "Could not write " + path + " (" + IMG_GetError() + ")";
        }
    }
    // Reached whether reading and writing worked or not, so the surface is freed on each of these
    // ways out.
    SDL_FreeSurface(surface);
    return error;
}

} // namespace Hearthly::Platform
