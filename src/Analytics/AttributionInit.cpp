/*
 * Hands the stored key to the attribution service on every connect.
 */
#include "Analytics/AttributionInit.h"

#include "Analytics/IAttributionService.h"

namespace Hearthly::Merge
{

void AttributionInit::AttributionConnect()
{
    _service.Connect(_apiKey);
}

} // namespace Hearthly::Merge
