/*
 * Declares the record through which the feeding system is saved, read back with a success flag and
 * error text, or caught up from earlier text with no result.
 */
#pragma once

#include "SaveSystem/SaveRecord.h"

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge
{
class IFeedingSystem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Save
{

// The characters' hunger ("FeedingSystem"): countdowns less the time away.
class FeedingSaveRecord final : public SaveRecord
{
public:
    FeedingSaveRecord(IFeedingSystem& feeding, Platform::ILog& log);
    std::string Write(const Platform::LocalDateTime& now) override;
    bool Read(std::string_view text, const Platform::LocalDateTime& now, std::string& error) override;
    void CatchUp(std::string_view savedText, const Platform::LocalDateTime& now) override;

private:
    // Held by reference, like the log, so both must outlive this record.
    IFeedingSystem& _feeding;
    Platform::ILog& _log;
};

} // namespace Hearthly::Merge::Save
