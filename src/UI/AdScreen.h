#pragma once

#include "UI/IBackKeyTarget.h"

#include "UI/Widgets/Window.h"

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge::Ads
{
class SimulatedAdsService;
}

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;

// The simulated advertisement: a full-screen modal with a countdown. Closing it before the end is
// a skip; after the end the advertisement counts as watched.
class AdScreen final : public Window, public IBackKeyTarget
{
  public:
    static constexpr const char* WindowName = "ad";

    AdScreen(Platform::Tweener& tweener, Ads::SimulatedAdsService& ads, const Platform::ILocalisation& texts);

    const std::string& CountdownText() const;
    // The picture of what the advertisement pays (a coin for the coins market, energy for energy).
    void SetRewardPicture(std::string sprite);
    const std::string& RewardPicture() const;
    // Back is the close button: a skip before the countdown ends.
    void BackPressed() override;

  private:
    void Ads_StateChanged();

    Ads::SimulatedAdsService& _ads;
    const Platform::ILocalisation& _texts;
    Image* _picture;
    Label* _countdown;
    Button* _close;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
