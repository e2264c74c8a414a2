#pragma once

#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

// A product of the desktop test store: what a real store would answer for a product identifier.
struct TestStoreProduct
{
    std::string ProductId;
    // The price as the store shows it, already localised ("1.99").
    std::string LocalizedPrice;
    // ISO 4217 code.
    std::string IsoCurrencyCode;
    std::string Title;
    bool AvailableToPurchase = true;
};

struct TestStoreConfig
{
    std::vector<TestStoreProduct> Products;
};

} // namespace Hearthly::Merge::Config
