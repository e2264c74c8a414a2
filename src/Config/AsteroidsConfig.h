/*
 * Keeps a list of items in a public field and hands it out by reference, uncopied.
 */
#pragma once

#include "Config/IAsteroidsConfig.h"

namespace Hearthly::Merge::Config
{

class AsteroidsConfig : public IAsteroidsConfig
{
public:
    std::vector<Item> _lockedList;

    const std::vector<Item>& AvailableItems() const override { return _lockedList; }
};

} // namespace Hearthly::Merge::Config
