/*
 * Builds each resource on the factory's grid and announces it before the caller gets it.
 */
#include "GameModel/CollectableResource.h"

namespace Hearthly::Merge
{

std::shared_ptr<CollectableResource> CollectableResource::Factory::Create()
{
    auto attribute = std::make_shared<CollectableResource>(_grid);
    CollectableResourceCreated.Raise(attribute);
    return attribute;
}

} // namespace Hearthly::Merge
