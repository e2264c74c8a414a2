#pragma once

#include "SaveSystem/SaveRecord.h"

namespace Hearthly::Merge::Ads
{
class IAdsSystem;
}

namespace Hearthly::Merge::Save
{

// The rewarded ads' record ("AdsSystem"). The ads raise Changed with every tick of their countdown;
// the record reports a change only when its text differs from the last one written, so a
// countdown costs no save points. After a restore and on focus regained the periods are caught up.
class AdsSaveRecord final : public SaveRecord
{
public:
    explicit AdsSaveRecord(Ads::IAdsSystem& ads);
    std::string Write(const Platform::LocalDateTime& now) override;
    bool Read(std::string_view text, const Platform::LocalDateTime& now, std::string& error) override;
    void CatchUp(std::string_view savedText, const Platform::LocalDateTime& now) override;

private:
    Ads::IAdsSystem& _ads;
    std::string _lastText;
    Platform::ScopedConnection _adsChanged;
};

} // namespace Hearthly::Merge::Save
