/*
 * Links the feeding system to the save system, with FeedingRecordJson converting the text. Restore
 * and catch-up both end in RestoreCharacters with the current time, so catching up starts again
 * from the saved countdowns rather than from those in memory.
 */
#include "SaveSystem/FeedingSaveRecord.h"

#include "FeedingSystem/IFeedingSystem.h"
#include "Platform/CapturingLog.h"
#include "SaveSystem/FeedingRecordJson.h"
#include "SaveSystem/SaveJsonChecks.h"

namespace Hearthly::Merge::Save
{

std::string FeedingSaveRecord::Key() const
{
    return FeedingRecordJson::Key;
}

Platform::Event<>& FeedingSaveRecord::Changed()
{
    return _feeding.Changed();
}

std::string FeedingSaveRecord::Write(const Platform::LocalDateTime& now)
{
    return FeedingRecordJson::Write(_feeding, now);
}

bool FeedingSaveRecord::Read(std::string_view text, const Platform::LocalDateTime& now, std::string& error)
{
    // Captures the reader's log lines, so the first error can be returned to the caller.
    Platform::CapturingLog quiet;
    if (FeedingRecordJson::Apply(text, _feeding, now, quiet))
        return true;
    error = SaveJsonChecks::FirstError(quiet);
    return false;
}

void FeedingSaveRecord::CatchUp(std::string_view savedText, const Platform::LocalDateTime& now)
{
    if (savedText.empty())
        return;
    if (auto saved = FeedingRecordJson::Read(savedText, _log))
        _feeding.RestoreCharacters(std::move(*saved), now);
}

} // namespace Hearthly::Merge::Save
