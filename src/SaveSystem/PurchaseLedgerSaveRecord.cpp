/*
 * Passes the purchase ledger's text to and from the save system, with PurchaseLedger itself
 * defining the key and the format.
 */
#include "SaveSystem/PurchaseLedgerSaveRecord.h"

#include "PurchaseSystem/PurchaseLedger.h"

namespace Hearthly::Merge::Save
{

std::string PurchaseLedgerSaveRecord::Key() const
{
    return std::string(PurchaseLedger::Key);
}

std::string PurchaseLedgerSaveRecord::Write(const Platform::LocalDateTime&)
{
    return PurchaseLedger::Write(_ledger);
}

bool PurchaseLedgerSaveRecord::Read(std::string_view text, const Platform::LocalDateTime&, std::string& error)
{
    auto ledger = PurchaseLedger::Read(text, error);
    if (!ledger)
        return false;
    // Replaces the contents of the referenced ledger only after a successful read; a failed one
    // leaves it as it was.
    _ledger = std::move(*ledger);
    return true;
}

} // namespace Hearthly::Merge::Save
