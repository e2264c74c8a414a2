/*
 * Replays queued numbers in place of random ones and records how they were drawn. The queue
 * methods append to two independent queues, so whole numbers and reals may be queued in any
 * relative order. Range() and Value01() log the call first, then pop the front of their own queue.
 * A draw that does not fit goes through Fail() and still returns a number.
 */
#include "Platform/ScriptedRandom.h"

#include "Platform/Format.h"

#include <cmath>

namespace Hearthly::Platform
{

ScriptedRandom::ScriptedRandom(std::initializer_list<int32_t> ints, std::initializer_list<float> values)
    : _ints(ints), _values(values)
{
}

void ScriptedRandom::QueueInts(std::initializer_list<int32_t> ints)
{
    _ints.insert(_ints.end(), ints);
}

void ScriptedRandom::QueueInt(int32_t value)
{
    _ints.push_back(value);
}

void ScriptedRandom::QueueValues(std::initializer_list<float> values)
{
    _values.insert(_values.end(), values);
}

void ScriptedRandom::QueueValue(float value)
{
    _values.push_back(value);
}

int32_t ScriptedRandom::Range(int32_t minInclusive, int32_t maxExclusive)
{
    _rangeCalls.emplace_back(minInclusive, maxExclusive);
    if (_ints.empty())
    {
        Fail(Format("Range({0}, {1}) called with no scripted number left", minInclusive, maxExclusive));
        return minInclusive;
    }
    int32_t value = _ints.front();
    _ints.pop_front();
    // An empty or reversed range allows just minInclusive: Range(5, 5) accepts a scripted 5 and
    // turns a 7 into 5 with a failure.
    const int32_t last = maxExclusive <= minInclusive ? minInclusive : maxExclusive - 1;
    if (value < minInclusive || value > last)
    {
        Fail(Format("scripted number {0} is outside Range({1}, {2})", value, minInclusive, maxExclusive));
        value = value < minInclusive ? minInclusive : last;
    }
    return value;
}

float ScriptedRandom::Value01()
{
    ++_valueCalls;
    if (_values.empty())
    {
        Fail("Value01() called with no scripted value left");
        return 0.0f;
    }
    float value = _values.front();
    _values.pop_front();
    // Written as a negation so that NaN, which fails both comparisons, is caught too; it becomes
    // 0, while 1.5 becomes 1.
    if (!(value >= 0.0f && value <= 1.0f))
    {
        Fail(Format("scripted value {0} is outside [0, 1]", value));
        value = std::isnan(value) || value < 0.0f ? 0.0f : 1.0f;
    }
    return value;
}

void ScriptedRandom::SetFailureHandler(std::function<void(const std::string&)> handler)
{
    _failureHandler = std::move(handler);
}

void ScriptedRandom::Fail(std::string message)
{
    // The handler runs before the message is moved into _failures; the other order would hand it a
    // moved-from string.
    if (_failureHandler)
        _failureHandler(message);
    _failures.push_back(std::move(message));
}

} // namespace Hearthly::Platform
