#pragma once

#include <string>

namespace Hearthly::Merge::Ads
{

// How an advertisement ended.
enum class ShowResult
{
    Failed,
    Skipped,
    Finished,
};

// The advertisement service's callbacks. A platform SDK may call them on any thread.
class IRewardedAdsListener
{
  public:
    virtual ~IRewardedAdsListener() = default;
    virtual void PlacementReady(const std::string& placementId) = 0;
    virtual void AdError(const std::string& message) = 0;
    virtual void AdStarted(const std::string& placementId) = 0;
    virtual void AdFinished(const std::string& placementId, ShowResult result) = 0;
};

// The platform's rewarded-advertisement service: a phone build puts the advertising SDK behind it,
// the desktop a simulated advertisement.
class IRewardedAdsService
{
  public:
    virtual ~IRewardedAdsService() = default;
    virtual void AddListener(IRewardedAdsListener& listener) = 0;
    virtual void RemoveListener(IRewardedAdsListener& listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual void Load(const std::string& placementId) = 0;
    virtual void Show(const std::string& placementId) = 0;
};

} // namespace Hearthly::Merge::Ads
