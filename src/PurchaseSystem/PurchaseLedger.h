#pragma once

#include <nlohmann/json.hpp>

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace Hearthly::Merge
{

// The store transactions already granted, so that a delivery the store repeats (after a crash
// between grant and confirmation) grants nothing the second time. Saved with the grant itself.
class PurchaseLedger
{
  public:
    static constexpr std::string_view Key = "Purchases_1.07";
    // The store repeats only unconfirmed purchases, which are few: the oldest ids are let go.
    static constexpr size_t MaxRemembered = 200;

    bool Contains(std::string_view transactionId) const;
    void Add(std::string transactionId);
    const std::deque<std::string>& Granted() const { return _granted; }
    void Clear() { _granted.clear(); }

    // {"Granted": ["id", ...]}
    nlohmann::ordered_json ToJson() const;
    static std::string Write(const PurchaseLedger& ledger);
    // nullopt and error for a record that is not such an object.
    static std::optional<PurchaseLedger> Read(std::string_view text, std::string& error);

  private:
    std::deque<std::string> _granted;
};

} // namespace Hearthly::Merge
