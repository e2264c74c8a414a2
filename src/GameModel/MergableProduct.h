#pragma once

#include "GameModel/CellItemAttribute.h"
#include "GameModel/IMergableProduct.h"

#include <memory>

namespace Hearthly::Merge
{

// A product kind (apple, corn, wheat).
class MergableProduct : public IMergableProduct, public CellItemAttribute
{
public:
    class Factory
    {
    public:
        std::shared_ptr<MergableProduct> Create() { return std::make_shared<MergableProduct>(); }
    };
};

} // namespace Hearthly::Merge
