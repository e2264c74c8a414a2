#pragma once

#include <string>

namespace Hearthly::Merge
{

// The attribution service, told about every start and every return from the background.
class IAttributionService
{
  public:
    virtual ~IAttributionService() = default;
    virtual void Connect(const std::string& apiKey) = 0;
};

} // namespace Hearthly::Merge
