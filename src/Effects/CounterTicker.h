#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Hearthly::Merge::Effects
{

// The number a counter shows on its way to the value it counts. A gain counts up over TickMs
// instead of jumping; a gain announced by a flight (ExpectArrival, then the value's rise) waits
// until that flight lands, so the counter rises as the coin reaches it. A loss shows at once:
// what is spent is gone. Driven by Update with the frame's time; it allocates nothing.
//
//   ticker.ExpectArrival(500);   // a coin takes off towards the counter
//   ticker.SetValue(coins);      // the model counted it at once
//   ticker.Update(dtMs) ...      // Shown() stays, then counts up once the coin lands
class CounterTicker
{
  public:
    // How long counting up to a new value takes.
    static constexpr float TickMs = 450.0f;
    // How long the counter's pulse lasts after a landing or a gain.
    static constexpr float PulseMs = 350.0f;
    // Flights in the air at once towards one counter; more land at once.
    static constexpr size_t MaxArrivals = 32;

    // Shows value at once, forgetting what was on its way.
    void Reset(int64_t value);
    // The value counted now. The first value shows at once.
    void SetValue(int64_t value);
    // The next gain comes with something that reaches the counter in landsInMs.
    void ExpectArrival(float landsInMs);
    void Update(float dtMs);

    int64_t Shown() const { return _shown; }
    int64_t Value() const { return _value; }
    // What the counter heads for now: the value less what is still in the air.
    int64_t Goal() const { return _value - _held; }
    bool IsTicking() const { return _shown != Goal(); }
    // 1 just after a landing or the start of a gain, falling to 0 over PulseMs.
    float Pulse() const { return _pulse; }
    size_t ArrivalsInAir() const { return _arrivalCount; }

  private:
    struct Arrival
    {
        float LandsInMs = 0.0f;
        int64_t Amount = 0;
        // The gain that came with it is known.
        bool Filled = false;
    };

    void StartTick();
    void Land(size_t index);

    bool _started = false;
    int64_t _value = 0;
    int64_t _shown = 0;
    // The sum of the gains still in the air.
    int64_t _held = 0;
    // The count from _tickFrom to _tickTo over TickMs.
    int64_t _tickFrom = 0;
    int64_t _tickTo = 0;
    float _tickMs = 0.0f;
    float _pulse = 0.0f;
    std::array<Arrival, MaxArrivals> _arrivals{};
    size_t _arrivalCount = 0;
};

} // namespace Hearthly::Merge::Effects
