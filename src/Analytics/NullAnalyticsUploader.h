#pragma once

#include "Analytics/IAnalyticsUploader.h"

namespace Hearthly::Merge
{

// No game-server endpoint for analytics yet: batches stay in the local file only.
class NullAnalyticsUploader final : public IAnalyticsUploader
{
  public:
    void Upload(std::string, std::function<void(bool, const std::string&)> done) override
    {
        if (done)
        {
            done(true, {});
        }
    }
};

} // namespace Hearthly::Merge
