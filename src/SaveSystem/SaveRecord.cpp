#include "SaveSystem/SaveRecord.h"

#include "Platform/CapturingLog.h"
#include "SaveSystem/SaveJsonChecks.h"

namespace Hearthly::Merge::Save
{

bool SaveRecord::ApplyLogged(const std::function<bool(Platform::ILog&)>& apply, std::string& error)
{
    // The reader's lines are the record's error, not lines of the game's log.
    Platform::CapturingLog quiet;
    if (apply(quiet))
        return true;
    error = SaveJsonChecks::FirstError(quiet);
    return false;
}

} // namespace Hearthly::Merge::Save
