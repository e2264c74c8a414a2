/*
 * Connects the ads system to the save system in both directions. Write remembers the text it
 * returns, and the constructor's handler serialises the model again on each Changed event to
 * compare it with that text, so Write must run for a reported change to count as saved.
 */
#include "SaveSystem/AdsSaveRecord.h"

#include "Hearthly.AdsSystem/AdsModelJson.h"
#include "Hearthly.AdsSystem/IAdsSystem.h"

namespace Hearthly::Merge::Save
{

AdsSaveRecord::AdsSaveRecord(Ads::IAdsSystem& ads) : SaveRecord(Ads::AdsModelJson::Key), _ads(ads)
{
    _adsChanged = _ads.Changed().Subscribe(
        [this]
        {
            if (Ads::AdsModelJson::Write(_ads.Model()) != _lastText)
                OwnChanged().Raise();
        });
}

std::string AdsSaveRecord::Write(const Platform::LocalDateTime&)
{
    _lastText = Ads::AdsModelJson::Write(_ads.Model());
    return _lastText;
}

bool AdsSaveRecord::Read(std::string_view text, const Platform::LocalDateTime&, std::string& error)
{
    return UseRead(Ads::AdsModelJson::Read(text, error),
                   [this](const auto& model)
                   {
                       // The model goes in first, so that the timers are brought up to date on the
                       // restored periods.
                       _ads.SetModel(model);
                       _ads.UpdateTimers();
                   });
}

void AdsSaveRecord::CatchUp(std::string_view, const Platform::LocalDateTime&)
{
    _ads.UpdateTimers();
}

} // namespace Hearthly::Merge::Save
