#pragma once

#include "Platform/IRenderer.h"
#include "Platform/StdRandom.h"
#include "Platform/Vector.h"

#include <cstdint>
#include <string_view>

namespace Hearthly::Merge::Effects
{

class ParticlePool;

// The game's bursts, each a handful of particles put into a pool. Board bursts are in world units
// (y up) around a cell's centre and scale with the cell's side; the interface's are in output
// pixels (y down). Their scatter comes from a random source of their own, so that the game's
// random numbers, and with them what happens in a game, never depend on what is shown.
class BurstMaker
{
  public:
    explicit BurstMaker(uint32_t seed = 20270103u);

    // A merge: a flash, a ring going out and sparks flying from the new item's cell. Higher
    // levels throw more sparks.
    void Merge(ParticlePool& pool, Platform::Vector2 centre, float cell, int32_t level);
    // A locked cell opening: a shine over the cell, a ring and sparkles.
    void Unlock(ParticlePool& pool, Platform::Vector2 centre, float cell);
    // Fog leaving a cell: the fog (with its cloud picture, if any) stays for delayMs, then swells
    // and fades; puffs drift off and a sparkle shows what was under it.
    void Reveal(ParticlePool& pool, Platform::Vector2 centre, float cell, Platform::Color fog,
                std::string_view cloud, float delayMs);
    // A level-up: confetti thrown up and out from behind the card, which then flutters down, and
    // sparkles bursting from its middle. card in output pixels; scale: pixels per interface unit.
    void Celebration(ParticlePool& pool, const Platform::RectF& card, float scale);

    // The atlas picture of the sparkles.
    static constexpr std::string_view SparklePicture = "FxSparkle";

  private:
    float Between(float low, float high);
    // A unit vector at a random angle.
    Platform::Vector2 Direction();
    Platform::Color Pick(const Platform::Color* colours, int count);

    Platform::StdRandom _random;
};

} // namespace Hearthly::Merge::Effects
