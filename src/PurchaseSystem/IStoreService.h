#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Hearthly::Merge
{

// A product as the store knows it.
struct StoreProduct
{
    std::string Id;
    // The price number as the store formats it for the player's locale.
    std::string LocalizedPriceString;
    std::string IsoCurrencyCode;
    std::string Title;
    bool AvailableToPurchase = false;
};

// Whether the game has taken care of a delivered purchase. Pending leaves it with the store, which
// delivers it again (at the latest at the next start).
enum class PurchaseProcessingResult
{
    Complete,
    Pending,
};

// The purchase service's callbacks, on the main thread.
class IStoreListener
{
  public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(const std::string& reason) = 0;
    virtual void OnPurchaseFailed(const std::string& productId, const std::string& reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const std::string& productId, const std::string& transactionId) = 0;
};

// The platform's in-app purchase service: a phone build puts the platform store behind it, the
// desktop the local test store.
class IStoreService
{
  public:
    virtual ~IStoreService() = default;
    // Starts the service with the consumable products to sell; answers through the listener.
    virtual void Initialize(const std::vector<std::string>& consumableProductIds, IStoreListener& listener) = 0;
    // Known once the service is ready; nullopt before or for a product it does not sell.
    virtual std::optional<StoreProduct> FindProduct(const std::string& productId) const = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Tells the store a purchase answered Pending has been granted after all.
    virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
};

} // namespace Hearthly::Merge
