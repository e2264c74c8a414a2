#pragma once

#include <cstdint>

namespace Hearthly::Merge::Config
{

class IStorehouseConfig
{
public:
    virtual ~IStorehouseConfig() = default;
    // Gem price step of extra storage slots.
    virtual int32_t Coefficient() const = 0;
};

} // namespace Hearthly::Merge::Config
