#pragma once

#include <functional>
#include <string>

namespace Hearthly::Merge
{

// Sends a batch of analytics lines (JSON lines) somewhere; answers on the run loop.
class IAnalyticsUploader
{
  public:
    virtual ~IAnalyticsUploader() = default;
    virtual void Upload(std::string batch, std::function<void(bool ok, const std::string& error)> done) = 0;
};

} // namespace Hearthly::Merge
