/*
 * Ages, moves and draws short-lived particles held in one vector. Spawn appends while there is
 * room, Update packs the survivors towards the front in place, and Draw works out size and opacity
 * from each particle's age without changing the pool. The same data serves two spaces: with a
 * camera, positions and sizes are converted from world units to pixels; without one they are taken
 * as pixels already.
 */
#include "Effects/ParticlePool.h"

#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge::Effects
{

namespace
{

constexpr float Pi = 3.14159265f;

float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

} // namespace

ParticlePool::ParticlePool(size_t capacity) : _capacity(capacity)
{
    // Spawn stops at _capacity, so with this room set aside push_back never reallocates.
    _particles.reserve(capacity);
}

bool ParticlePool::Spawn(const Particle& particle)
{
    if (_particles.size() >= _capacity)
    {
        ++_dropped;
        return false;
    }
    _particles.push_back(particle);
    return true;
}

void ParticlePool::Update(float dtMs)
{
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(dtMs > 0.0f))
    {
        return;
    }
    const float seconds = dtMs / 1000.0f;
    size_t kept = 0;
    for (size_t i = 0; i < _particles.size(); ++i)
    {
        Particle& p = _particles[i];
        const bool wasWaiting = p.IsWaiting();
        p.AgeMs += dtMs;
        if (p.IsOver())
        {
            continue;
        }
        // The frame in which the delay runs out only ages the particle; movement starts with the
        // next one, from the spawn position.
        if (!wasWaiting)
        {
            // Semi-implicit Euler: steady enough at any frame time the game runs at.
            p.Velocity += p.Acceleration * seconds;
            if (p.Damping < 1.0f)
            {
                // Raising to the elapsed seconds makes drag independent of the frame rate: 0.25
                // over half a second leaves 0.5 of the speed, and so do two steps of a quarter
                // second. A negative base could give NaN, hence the lower limit.
                p.Velocity *= std::pow(std::max(p.Damping, 0.0f), seconds);
            }
            p.Position += p.Velocity * seconds;
            p.Rotation += p.Spin * seconds;
        }
        if (kept != i)
        {
            _particles[kept] = p;
        }
        ++kept;
    }
    // kept never exceeds the size, so this only cuts the tail and the reserved memory stays.
    _particles.resize(kept);
}

void ParticlePool::Draw(Platform::IRenderer& renderer, const Platform::ICamera* camera) const
{
    const float pixelsPerUnit = camera != nullptr ? camera->PixelsPerUnit() : 1.0f;
    for (const Particle& p : _particles)
    {
        if (p.IsWaiting())
        {
            continue;
        }
        const float t = p.Change();
        const float alpha = Mix(p.StartAlpha, p.EndAlpha, t);
        const float side = Mix(p.StartSize, p.EndSize, t) * pixelsPerUnit;
        if (alpha <= 0.004f || side < 0.75f)
        {
            continue;
        }
        const Platform::Vector2 centre =
            camera != nullptr ? camera->WorldToScreen(Platform::ToVector3(p.Position)) : p.Position;
        const Platform::RectF rect{centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
        const Platform::Color colour = p.Colour.WithAlpha(alpha);
        switch (p.Shape)
        {
        case ParticleShape::Disc:
            renderer.FillRect(rect, colour, side * 0.5f);
            break;
        case ParticleShape::Ring:
            // The outline is a tenth of the side but at least 2 pixels: a side of 50 gives 5, a
            // side of 10 gives 2.
            renderer.DrawRect(rect, colour, std::max(2.0f, side * 0.1f), side * 0.5f);
            break;
        case ParticleShape::Confetti:
        {
            // A strip turning about its long axis: its width swings, it never quite vanishes.
            const float width = side * std::max(0.18f, std::abs(std::cos(p.Rotation * Pi / 180.0f)));
            const float height = side * 0.55f;
            renderer.FillRect({centre.x - width * 0.5f, centre.y - height * 0.5f, width, height}, colour);
            break;
        }
        case ParticleShape::Sprite:
        {
            Platform::SpriteStyle style;
            // The tint is opaque because the colour's own alpha goes into style.Alpha; having it
            // in both would count it twice.
            style.Tint = {p.Colour.R, p.Colour.G, p.Colour.B, 255};
            style.Alpha = alpha * (static_cast<float>(p.Colour.A) / 255.0f);
            renderer.DrawSprite(p.Picture, rect, style);
            break;
        }
        case ParticleShape::Patch:
        {
            renderer.FillRect(rect, colour, side * 0.12f);
            if (!p.Picture.empty())
            {
                Platform::SpriteStyle style;
                style.Alpha = alpha;
                renderer.DrawSprite(p.Picture, rect, style);
            }
            break;
        }
        }
    }
}

} // namespace Hearthly::Merge::Effects
