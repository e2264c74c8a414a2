/*
 * Saves and restores the purchase ledger, leaving the text format to the ledger's own static Write
 * and Read.
 */
#include "SaveSystem/PurchaseLedgerSaveRecord.h"

#include "PurchaseSystem/PurchaseLedger.h"

namespace Hearthly::Merge::Save
{

PurchaseLedgerSaveRecord::PurchaseLedgerSaveRecord(PurchaseLedger& ledger)
    : SaveRecord(PurchaseLedger::Key), _ledger(ledger)
{
}

std::string PurchaseLedgerSaveRecord::Write(const Platform::LocalDateTime&)
{
    return PurchaseLedger::Write(_ledger);
}

bool PurchaseLedgerSaveRecord::Read(std::string_view text, const Platform::LocalDateTime&, std::string& error)
{
    // The ledger is replaced whole, and only after a successful read; a refused text leaves it as
    // it was.
    return UseRead(PurchaseLedger::Read(text, error), [this](PurchaseLedger ledger) { _ledger = std::move(ledger); });
}

} // namespace Hearthly::Merge::Save
