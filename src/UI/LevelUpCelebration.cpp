/*
 * Update advances the clock, the particles and the strength of the rays; DrawSelf paints from that
 * state and changes none of it. Play keeps a bare pointer to the card, and Stop leaves it set so
 * the rays can fade around it, so the card must outlive the updates and draws that follow.
 */
#include "UI/LevelUpCelebration.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge::Ui
{

namespace
{
constexpr float Pi = 3.14159265f;
constexpr Platform::Color RayColour = {255, 214, 90, 70};
} // namespace

LevelUpCelebration::LevelUpCelebration() : Widget(CelebrationName)
{
    Stretch();
    BlocksPointer = false;
}

void LevelUpCelebration::Play(const Widget& card)
{
    _card = &card;
    _playing = true;
    _thrown = false;
    _elapsedMs = 0.0f;
}

void LevelUpCelebration::Stop()
{
    _playing = false;
}

Platform::RectF LevelUpCelebration::RestingCard() const
{
    if (_card == nullptr)
    {
        return {};
    }
    Platform::RectF rect = _card->ScreenRect();
    const float scale = _card->LayoutScale();
    // Translation is in layout units, so it is scaled before being taken off the screen rectangle.
    rect.X -= _card->Translation.x * scale;
    rect.Y -= _card->Translation.y * scale;
    return rect;
}

void LevelUpCelebration::Update(float dtMs)
{
    // A NaN or infinite step counts as 0, as does a negative one; otherwise _elapsedMs could be
    // spoilt for the whole run.
    const float dt = std::isfinite(dtMs) ? std::max(dtMs, 0.0f) : 0.0f;
    _particles.Update(dt);
    if (_playing)
    {
        _elapsedMs += dt;
        if (!_thrown && _elapsedMs >= ConfettiDelayMs && _card != nullptr)
        {
            _thrown = true;
            _bursts.Celebration(_particles, RestingCard(), _card->LayoutScale());
        }
    }
    // The rays start at 190 ms, half the confetti delay, and are full about 300 ms later.
    const float towards = _playing && _elapsedMs >= ConfettiDelayMs * 0.5f ? 1.0f : 0.0f;
    const float step = dt / RaysFadeMs;
    _rays = towards > _rays ? std::min(towards, _rays + step) : std::max(towards, _rays - step);
}

void LevelUpCelebration::DrawSelf(Platform::IRenderer& renderer, float alpha)
{
    if (_rays > 0.0f && _card != nullptr)
    {
        // Bars of light out of the card's star; the card hides their inner ends.
        const Platform::RectF card = RestingCard();
        const float cx = card.CenterX();
        const float cy = card.Y + card.H * 0.3f;
        const float reach = std::max(card.W, card.H) * 1.3f;
        const float thickness = card.W * 0.09f;
        const Platform::Color colour = RayColour.WithAlpha(_rays * alpha);
        for (int i = 0; i < RayCount; ++i)
        {
            // Rays stand about 25.7 degrees apart: 10, 35.7, 61.4 and so on.
            const float angle = (10.0f + 360.0f * static_cast<float>(i) / RayCount) * Pi / 180.0f;
            renderer.DrawLine(cx, cy, cx + std::cos(angle) * reach, cy + std::sin(angle) * reach, colour,
                              thickness);
        }
    }
    _particles.Draw(renderer, nullptr);
}

} // namespace Hearthly::Merge::Ui
