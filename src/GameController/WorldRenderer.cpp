/*
 * Paints one frame of the board from back to front: ground, reserved and selection overlays,
 * characters, item views with their attachments, fog over closed cells, then flights. Draw runs
 * the whole sequence and first reads the camera scale and cell size that the helpers use. Ground
 * data is copied into _ground, which runs parallel to the grid's cells by index and must be up to
 * date before it is indexed. The ground picture is cached in a renderer layer and repainted when
 * its key changes or the layer cannot be drawn.
 */
#include "GameController/WorldRenderer.h"

#include "GameController/AbstractItemView.h"
#include "GameController/CharacterView.h"
#include "GameController/FlightView.h"
#include "GameController/ItemViewPool.h"
#include "GameController/ObstacleProgress.h"
#include "GameController/TimerUi.h"
#include "GameController/WorkshopBubbleUi.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/Grid.h"
#include "Platform/ICamera.h"
#include "Platform/ITileMap.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Hearthly::Merge
{

WorldRenderer::WorldRenderer(Platform::IRenderer& renderer, const Platform::ICamera& camera,
                             const Platform::ITileMap& tileMap, Grid& grid, ItemViewPool& views)
    : WorldRenderer(renderer, camera, tileMap, grid, views, Layers{})
{
}

WorldRenderer::WorldRenderer(Platform::IRenderer& renderer, const Platform::ICamera& camera,
                             const Platform::ITileMap& tileMap, Grid& grid, ItemViewPool& views,
                             Layers layers)
    : _renderer(renderer), _camera(camera), _tileMap(tileMap), _grid(grid), _views(views),
      _levelLayer(std::move(layers.Level)), _reserved{&tileMap, std::move(layers.Reserved)},
      _selection{&tileMap, std::move(layers.Selection)}
{
    // The handlers only set a flag; the rebuild waits for the next Draw, so several board changes
    // between frames cost one refresh.
    _subscriptions += _grid.Initialized().Subscribe([this] { _groundDirty = true; });
    _subscriptions += _grid.Deinitialized().Subscribe([this] { _groundDirty = true; });
}

void WorldRenderer::SetSelectionLayer(const Platform::ITileMap& map, std::string layer)
{
    // Keeps a pointer, so the map must outlive its use here.
    _selection = {&map, std::move(layer)};
}

void WorldRenderer::SetReservedLayer(const Platform::ITileMap& map, std::string layer)
{
    _reserved = {&map, std::move(layer)};
}

bool WorldRenderer::GroundIsStale() const
{
    const auto& cells = _grid.Cells();
    if (_groundDirty || cells.size() != _ground.size())
    {
        return true;
    }
    // Cells are only ever added or all removed, but a rebuilt board of the same size must not
    // keep the old ground.
    for (size_t i = 0; i < cells.size(); ++i)
    {
        // A reordered list counts as stale too, because other methods pair cells[i] with
        // _ground[i].
        if (cells[i]->Position() != _ground[i].Position)
        {
            return true;
        }
    }
    return false;
}

void WorldRenderer::RefreshGround()
{
    const auto& cells = _grid.Cells();
    _ground.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const Platform::CellPosition position = cells[i]->Position();
        _ground[i].Position = position;
        _ground[i].Centre = _tileMap.CellToWorld(position);
        auto tile = _tileMap.GetTile(_levelLayer, position);
        // An empty name means no tile; DrawGround then fills the cell with a plain colour.
        _ground[i].Sprite = tile ? std::move(*tile) : std::string();
    }
    _groundDirty = false;
    // Part of the cache key, so a rebuilt board forces a new picture even if the camera has not
    // moved.
    ++_groundGeneration;
}

Platform::RectF WorldRenderer::CellRect(const Platform::Vector3& centre) const
{
    const Platform::Vector2 screen = _camera.WorldToScreen(centre);
    const float side = _cellSize * _pixelsPerUnit;
    return {screen.x - side * 0.5f, screen.y - side * 0.5f, side, side};
}

bool WorldRenderer::IsOnScreen(const Platform::RectF& rect) const
{
    // Rectangles that only touch an edge of the viewport count as visible.
    return rect.Right() >= 0 && rect.Bottom() >= 0 && rect.X <= static_cast<float>(_camera.ViewportWidth()) &&
           rect.Y <= static_cast<float>(_camera.ViewportHeight());
}

// Gathers the values whose change calls for a new ground picture; a new input to DrawGround has to
// be added here, or the old picture stays on screen.
WorldRenderer::GroundKey WorldRenderer::CurrentGroundKey() const
{
    GroundKey key;
    const Platform::Vector3 position = _camera.Position();
    key.X = position.x;
    key.Y = position.y;
    key.Size = _camera.OrthographicSize();
    key.Width = _camera.ViewportWidth();
    key.Height = _camera.ViewportHeight();
    key.CellSize = _cellSize;
    key.Generation = _groundGeneration;
    // Locks fall one by one: which cells are locked is part of the picture.
    uint64_t locks = 1469598103934665603ull;
    const auto& cells = _grid.Cells();
    for (size_t i = 0; i < cells.size(); ++i)
    {
        // Locked cells mix in their index plus one and the others 0, so a lock on the first cell
        // still shows. Multiplying at each step makes the place in the list count, and unsigned
        // overflow simply wraps.
        locks = (locks ^ (cells[i]->IsLocked() ? i + 1 : 0)) * 1099511628211ull;
    }
    key.Locks = locks;
    return key;
}

void WorldRenderer::DrawGround()
{
    // Reset here and not in Draw, so the count stays while the cached picture is reused, and
    // painting twice in one frame does not double it.
    _drawnCells = 0;
    const auto& cells = _grid.Cells();
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const Ground& ground = _ground[i];
        const Platform::RectF rect = CellRect(ground.Centre);
        if (!IsOnScreen(rect))
        {
            continue;
        }
        ++_drawnCells;
        // Gives a chequerboard: (2, 3) sums to 5 and is odd, its neighbour (3, 3) to 6 and is
        // even. The bit test also holds for negative sums.
        const bool odd = ((ground.Position.x + ground.Position.y) & 1) != 0;
        if (!ground.Sprite.empty() && _renderer.HasSprite(ground.Sprite))
        {
            Platform::SpriteStyle style;
            style.Tint = odd ? CheckerTint : Platform::Color::White();
            _renderer.DrawSprite(ground.Sprite, rect, style);
        }
        else
        {
            _renderer.FillRect(rect, odd ? DarkGreen : LightGreen);
        }
        if (cells[i]->IsLocked())
        {
            _renderer.FillRect(rect, LockedShade);
        }
    }
}

void WorldRenderer::Draw()
{
    // Set first, because CellRect, the ground key and the view culling depend on these values.
    _pixelsPerUnit = _camera.PixelsPerUnit();
    _cellSize = _tileMap.CellSize();
    _drawnViews = 0;
    // Must come before the key is built, since a refresh raises the generation number stored in
    // it.
    if (GroundIsStale())
    {
        RefreshGround();
    }

    // The ground changes only with the board, its locks and the camera: drawn once into a cached
    // picture and copied while it stays the same.
    const GroundKey key = CurrentGroundKey();
    // A changed key skips this DrawLayer call, so the outdated picture is not copied; with an
    // unchanged key, a false result leads to repainting.
    if (key != _groundKey || !_renderer.DrawLayer(GroundLayer))
    {
        if (_renderer.BeginLayer(GroundLayer))
        {
            DrawGround();
            _renderer.EndLayer();
            // Stored only after the layer was painted, so a failed BeginLayer does not mark the
            // new picture as cached.
            _groundKey = key;
            // If the finished layer cannot be copied, the ground is painted directly so the frame
            // is not left without it.
            if (!_renderer.DrawLayer(GroundLayer))
            {
                DrawGround();
            }
        }
        else
        {
            DrawGround();
        }
    }

    DrawOverlayLayer(_reserved, false);
    DrawOverlayLayer(_selection, true);
    for (const CharacterView* character : _characters)
    {
        character->Draw(_renderer, _camera, _cellSize);
    }
    DrawViews();
    // Comes after the views so that fog covers items on closed cells; the flights below pass over
    // it.
    DrawFog();
    if (_flights != nullptr)
    {
        for (const FlightView* flight : *_flights)
        {
            flight->Draw(_renderer, _camera, _cellSize);
        }
    }
}

void WorldRenderer::DrawOverlayLayer(const LayerSource& layer, bool selection)
{
    if (!layer.Map->HasLayer(layer.Name) || !layer.Map->IsLayerVisible(layer.Name))
    {
        return;
    }
    // Walks the board's cells, not the layer's tiles: tiles outside the board are not drawn, and
    // centres come from the main tile map even if the layer belongs to another.
    for (size_t i = 0; i < _ground.size(); ++i)
    {
        const Platform::CellPosition position = _ground[i].Position;
        if (!layer.Map->HasTile(layer.Name, position))
        {
            continue;
        }
        const Platform::RectF rect = CellRect(_ground[i].Centre);
        if (!IsOnScreen(rect))
        {
            continue;
        }
        // Only the few marked cells come here: the name copy stays in the small-string buffer
        // for ordinary tile names.
        const auto tile = layer.Map->GetTile(layer.Name, position);
        if (!tile || tile->empty())
        {
            continue;
        }
        _renderer.DrawSprite(*tile, rect);
        if (!_renderer.HasSprite(*tile))
        {
            // Still visible without the picture.
            if (selection)
            {
                _renderer.DrawRect(rect, Platform::Color{255, 221, 60, 255}, std::max(2.0f, rect.W * 0.06f),
                                   rect.W * 0.12f);
            }
            else
            {
                _renderer.FillRect(rect, Platform::Color{255, 255, 255, 110}, rect.W * 0.12f);
            }
        }
    }
}

void WorldRenderer::DrawViews()
{
    for (AbstractItemView* view : _views.ActiveViews())
    {
        const IItemView::ViewTransform& transform = view->Transform();
        const Platform::Vector2 screen = _camera.WorldToScreen(transform.Position);
        // Half the culling box is a full cell, or more for enlarged views, since attachments reach
        // past the cell: at default scale and no local offset a workshop bubble ends 0.32 + 0.22 =
        // 0.54 units from the centre, beyond the 0.5 of a 1-unit cell.
        const float reach = _cellSize * std::max(transform.Scale, 1.0f) * _pixelsPerUnit;
        if (!IsOnScreen({screen.x - reach, screen.y - reach, reach * 2, reach * 2}))
        {
            continue;
        }
        ++_drawnViews;
        view->Draw(_renderer, _camera, _cellSize);
        // A view emptied for a drag shows nothing over its cell, attachments included.
        if (view->CellItem() == nullptr)
        {
            continue;
        }
        if (ObstacleProgress* progress = view->GetObstacleProgress())
        {
            progress->Draw(_renderer, _camera, transform.Position, transform.Alpha);
        }
        if (TimerUi* timer = view->GetTimerUi())
        {
            // The label draws stored text, so the time is updated first; views skipped above keep
            // their old text until they are drawn again.
            timer->Refresh();
            timer->Draw(_renderer, _camera, transform.Position, transform.Alpha);
        }
        if (WorkshopBubbleUi* bubble = view->GetWorkshopBubble())
        {
            bubble->Draw(_renderer, _camera, transform.Position, transform.Alpha);
        }
    }
}

void WorldRenderer::DrawFog()
{
    const auto& cells = _grid.Cells();
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const Cell& cell = *cells[i];
        if (CellHelper::IsOpen(cell))
        {
            continue;
        }
        // Relies on Draw having brought _ground in line with the cells earlier in the same frame.
        const Platform::RectF rect = CellRect(_ground[i].Centre);
        if (!IsOnScreen(rect))
        {
            continue;
        }
        _renderer.FillRect(rect, Fog);
        const int32_t level = cell.OpenLevel();
        // Levels count from 1 and the list from 0, so level 3 uses entry 2. With three clouds,
        // level 4 falls through to the number below, as does level 0.
        if (level >= 1 && static_cast<size_t>(level) <= _cloudLevelTiles.size())
        {
            const std::string& cloud = _cloudLevelTiles[static_cast<size_t>(level) - 1];
            if (_renderer.HasSprite(cloud))
            {
                // The scene's cloud of that level tells the level itself.
                _renderer.DrawSprite(cloud, rect);
                continue;
            }
        }
        std::array<char, 12> digits{};
        const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), level);
        Platform::TextStyle style;
        style.Size = rect.H * 0.34f;
        style.Colour = Platform::Color{96, 110, 130, 255};
        style.Align = Platform::TextAlign::Center;
        style.VAlign = Platform::VerticalAlign::Middle;
        style.Bold = true;
        _renderer.DrawText(std::string_view(digits.data(), static_cast<size_t>(written.ptr - digits.data())),
                           rect, style);
    }
}

} // namespace Hearthly::Merge
