/*
 * Connects the feeding system to the save records by passing text both ways through
 * FeedingRecordJson.
 */
#include "SaveSystem/FeedingSaveRecord.h"

#include "FeedingSystem/IFeedingSystem.h"
#include "SaveSystem/FeedingRecordJson.h"

namespace Hearthly::Merge::Save
{

FeedingSaveRecord::FeedingSaveRecord(IFeedingSystem& feeding, Platform::ILog& log)
    : SaveRecord(FeedingRecordJson::Key, feeding.Changed()), _feeding(feeding), _log(log)
{
}

std::string FeedingSaveRecord::Write(const Platform::LocalDateTime& now)
{
    return FeedingRecordJson::Write(_feeding, now);
}

bool FeedingSaveRecord::Read(std::string_view text, const Platform::LocalDateTime& now, std::string& error)
{
    return ApplyLogged([&](Platform::ILog& log) { return FeedingRecordJson::Apply(text, _feeding, now, log); },
                       error);
}

// Only replaces the characters' state when savedText holds a readable record; empty or rejected
// text leaves the models untouched, and a rejection goes to _log because there is no result to
// return.
void FeedingSaveRecord::CatchUp(std::string_view savedText, const Platform::LocalDateTime& now)
{
    if (savedText.empty())
        return;
    if (auto saved = FeedingRecordJson::Read(savedText, _log))
        _feeding.RestoreCharacters(std::move(*saved), now);
}

} // namespace Hearthly::Merge::Save
