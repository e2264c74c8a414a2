#pragma once

#include <functional>
#include <string>

namespace Hearthly::Merge
{

// The second analytics service: usable only after its dependency check answered 0.
class ISecondAnalyticsService
{
  public:
    virtual ~ISecondAnalyticsService() = default;
    // The answer may come on any thread.
    virtual void CheckDependencies(std::function<void(int status)> done) = 0;
    virtual void LogEvent(const std::string& name) = 0;
};

} // namespace Hearthly::Merge
