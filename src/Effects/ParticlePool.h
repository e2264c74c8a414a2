#pragma once

#include "Effects/Particle.h"

#include <cstddef>
#include <vector>

namespace Hearthly::Platform
{
class ICamera;
class IRenderer;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Effects
{

// A fixed number of particles, set aside once: spawning, moving and ending them never allocates.
// When every place is taken a new particle is dropped, so a flood of bursts costs a fixed amount.
// Particles are kept (and drawn) in the order they were spawned.
class ParticlePool
{
  public:
    explicit ParticlePool(size_t capacity);
    ParticlePool(const ParticlePool&) = delete;
    ParticlePool& operator=(const ParticlePool&) = delete;

    // False (and nothing spawned) when the pool is full.
    bool Spawn(const Particle& particle);
    // Ages, moves and ends the particles.
    void Update(float dtMs);
    void Clear() { _particles.clear(); }

    size_t ActiveCount() const { return _particles.size(); }
    size_t Capacity() const { return _capacity; }
    bool IsEmpty() const { return _particles.empty(); }
    // The places set aside: the capacity, however many were spawned (it never grows).
    size_t ReservedCount() const { return _particles.capacity(); }
    // Particles dropped because the pool was full, since it was made.
    size_t DroppedCount() const { return _dropped; }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Draws every living particle. With a camera the pool's units are world units; without one
    // they are output pixels.
    void Draw(Platform::IRenderer& renderer, const Platform::ICamera* camera) const;

  private:
    std::vector<Particle> _particles;
    size_t _capacity;
    size_t _dropped = 0;
};

} // namespace Hearthly::Merge::Effects
