#pragma once

#include "Effects/BurstMaker.h"
#include "Effects/ParticlePool.h"
#include "UI/Widgets/Widget.h"

namespace Hearthly::Merge::Ui
{

// What celebrates a level-up behind its popup's card: rays of light behind the card while it is
// up, and confetti thrown out from behind it once it has risen into place, which then flutters
// down over the screen. The rays stand still once shown: turning, they would make the software
// renderer draw the whole screen again every frame (about 6 ms on a desktop core). It never takes
// a pointer and never changes the game; its particles come from a pool of fixed size.
class LevelUpCelebration final : public Widget
{
  public:
    static constexpr const char* CelebrationName = "levelup.celebration";
    static constexpr size_t Capacity = 160;
    // The card rises for a second; the confetti flies once it is nearly in place.
    static constexpr float ConfettiDelayMs = 380.0f;
    static constexpr float RaysFadeMs = 300.0f;
    static constexpr int RayCount = 14;

    LevelUpCelebration();

    // Starts the celebration around card, the popup's card as it will rest.
    void Play(const Widget& card);
    // The card is going: the rays fade; confetti in the air falls on.
    void Stop();
    void Update(float dtMs);

    bool IsPlaying() const { return _playing; }
    // 0..1: how strongly the rays show.
    float RaysStrength() const { return _rays; }
    const Effects::ParticlePool& Particles() const { return _particles; }

    bool HitTest(Platform::Vector2) const override { return false; }

  protected:
    void DrawSelf(Platform::IRenderer& renderer, float alpha) override;

  private:
    // The card's rectangle without the move of its slide: where it comes to rest.
    Platform::RectF RestingCard() const;

    Effects::ParticlePool _particles{Capacity};
    Effects::BurstMaker _bursts;
    const Widget* _card = nullptr;
    bool _playing = false;
    bool _thrown = false;
    float _elapsedMs = 0.0f;
    float _rays = 0.0f;
};

} // namespace Hearthly::Merge::Ui
