/*
 * Turns a purchase grant into one full commit of the save system.
 */
#include "SaveSystem/SavePointCommitter.h"

#include "SaveSystem/JsonSaveSystem.h"

namespace Hearthly::Merge::Save
{

bool SavePointCommitter::CommitGrant()
{
    return _save.CommitAll();
}

} // namespace Hearthly::Merge::Save
