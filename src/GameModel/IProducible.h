#pragma once

#include "GameModel/ICellItemAttribute.h"
#include "Platform/Event.h"

#include <memory>

namespace Hearthly::Merge
{

class ICellItem;

// Something that creates items (workshops, chests, obstacles). The produced item is not on the
// board yet when the event is raised.
class IProducible : public virtual ICellItemAttribute
{
public:
    virtual Platform::Event<IProducible&, std::shared_ptr<ICellItem>>& ResourcesProduced() = 0;
};

} // namespace Hearthly::Merge
