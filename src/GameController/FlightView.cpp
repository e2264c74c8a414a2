/*
 * Recycles and draws the pictures of items in flight. The pool owns each picture through _all,
 * while _free and _active hold plain pointers into it; Spawn and Despawn move a picture between
 * those two lists.
 */
#include "GameController/FlightView.h"

#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"
#include "Platform/Tween/Tweener.h"

#include <algorithm>

namespace Hearthly::Merge
{

FlightView::Pool::Pool(Platform::Tweener* tweener) : _tweener(tweener)
{
}

FlightView::Pool::~Pool()
{
    for (const auto& view : _all)
    {
        StopTweens(*view);
    }
}

void FlightView::Pool::StopTweens(FlightView& view)
{
    if (_tweener != nullptr)
    {
        // Tweens are found by the address they write to, so the picture and its tweened fields are
        // each stopped separately.
        _tweener->KillTarget(&view);
        _tweener->KillTarget(&view.Position);
        _tweener->KillTarget(&view.Scale);
        _tweener->KillTarget(&view.Alpha);
    }
}

FlightView& FlightView::Pool::Spawn()
{
    FlightView* view = nullptr;
    if (!_free.empty())
    {
        // The picture returned last is reused first, with its old position, scale, alpha and
        // sprite, so the caller must set what it needs.
        view = _free.back();
        _free.pop_back();
    }
    else
    {
        _all.push_back(std::make_unique<FlightView>());
        view = _all.back().get();
        view->_pool = this;
    }
    view->_isActive = true;
    _active.push_back(view);
    return *view;
}

void FlightView::Pool::Despawn(FlightView& view)
{
    // Without this check a second Despawn would list the picture as free twice, and two flights
    // could then share it.
    if (view._pool != this || !view._isActive)
    {
        return;
    }
    StopTweens(view);
    view._isActive = false;
    _active.erase(std::find(_active.begin(), _active.end(), &view));
    _free.push_back(&view);
}

void FlightView::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    if (!_isActive || _sprite.empty() || Alpha <= 0.0f)
    {
        return;
    }
    const Platform::Vector2 centre = camera.WorldToScreen(Position);
    const float side = cellSize * Scale * camera.PixelsPerUnit();
    Platform::SpriteStyle style;
    style.Alpha = Alpha;
    renderer.DrawSprite(_sprite, {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side}, style);
}

} // namespace Hearthly::Merge
