#pragma once

#include "Platform/IRandom.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Hearthly::Platform
{

// Random numbers a test decides in advance. Range() hands out the queued whole numbers and
// Value01() the queued reals, each in queue order.
//
// Misuse never crashes the code under test; it is recorded in Failures() instead:
// - a draw from an empty queue returns the fallback: minInclusive for Range(), 0 for Value01();
// - a queued number outside the asked range is clamped into it (a real into [0, 1]).
// Give SetFailureHandler a callback (e.g. one that calls ADD_FAILURE) to fail the test at once.
class ScriptedRandom final : public IRandom
{
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int32_t> ints, std::initializer_list<float> values = {});

    void QueueInts(std::initializer_list<int32_t> ints);
    void QueueInt(int32_t value);
    void QueueValues(std::initializer_list<float> values);
    void QueueValue(float value);

    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override;
    float Value01() override;

    void SetFailureHandler(std::function<void(const std::string&)> handler);

    // Every Range() call as (minInclusive, maxExclusive), in call order.
    const std::vector<std::pair<int32_t, int32_t>>& RangeCalls() const { return _rangeCalls; }
    int Value01Calls() const { return _valueCalls; }
    const std::vector<std::string>& Failures() const { return _failures; }
    bool Exhausted() const { return _ints.empty() && _values.empty(); }

private:
    void Fail(std::string message);

    std::deque<int32_t> _ints;
    std::deque<float> _values;
    std::vector<std::pair<int32_t, int32_t>> _rangeCalls;
    int _valueCalls = 0;
    std::vector<std::string> _failures;
    std::function<void(const std::string&)> _failureHandler;
};

} // namespace Hearthly::Platform
