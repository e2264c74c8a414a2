#pragma once

#include "PurchaseSystem/IPurchaseCommitter.h"

namespace Hearthly::Merge::Save
{

class JsonSaveSystem;

// A grant (a purchase, the retention reward) is made durable as one save point of the save system:
// every record (counters, bonuses, granted transactions) and the board, committed and flushed
// before the store is told.
class SavePointCommitter final : public IPurchaseCommitter
{
public:
    explicit SavePointCommitter(JsonSaveSystem& save) : _save(save) {}
    bool CommitGrant() override;

private:
    JsonSaveSystem& _save;
};

} // namespace Hearthly::Merge::Save
