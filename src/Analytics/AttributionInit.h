#pragma once

#include <string>

namespace Hearthly::Merge
{

class IAttributionService;

// Connects to the attribution service when the game scene starts and on every return from the
// background; going to the background does nothing.
class AttributionInit
{
  public:
    AttributionInit(IAttributionService& service, std::string apiKey) : _service(service), _apiKey(std::move(apiKey)) {}

    void Start() { AttributionConnect(); }
    void OnApplicationPause(bool paused)
    {
        if (!paused)
        {
            AttributionConnect();
        }
    }
    void AttributionConnect();

  private:
    IAttributionService& _service;
    std::string _apiKey;
};

} // namespace Hearthly::Merge
