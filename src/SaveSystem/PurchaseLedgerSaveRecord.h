#pragma once

#include "SaveSystem/SaveRecord.h"

namespace Hearthly::Merge
{
class PurchaseLedger;
}

namespace Hearthly::Merge::Save
{

// The granted store transactions ("Purchases_1.07"). The ledger changes only inside a grant, whose
// commit writes every record; so its Changed is never raised.
class PurchaseLedgerSaveRecord final : public SaveRecord
{
public:
    explicit PurchaseLedgerSaveRecord(PurchaseLedger& ledger);
    std::string Write(const Platform::LocalDateTime& now) override;
    bool Read(std::string_view text, const Platform::LocalDateTime& now, std::string& error) override;

private:
    PurchaseLedger& _ledger;
};

} // namespace Hearthly::Merge::Save
