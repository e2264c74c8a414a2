#pragma once

#include <cstdint>

namespace Hearthly::Merge::Config
{

class ICellUnlockConfig
{
public:
    virtual ~ICellUnlockConfig() = default;
    // Coins for the first locked cell bought.
    virtual int32_t StartPrice() const = 0;
    // How much more each further cell costs.
    virtual int32_t PriceStep() const = 0;
};

} // namespace Hearthly::Merge::Config
