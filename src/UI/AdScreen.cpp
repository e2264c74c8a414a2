/*
 * Shows the state of the simulated ads service as a window. The close button and the Back key just
 * call Close on the service; the window opens, updates or hides when StateChanged comes back, so
 * the service alone decides when an advertisement ends. The constructor builds the widgets and
 * subscribes, and the countdown and button texts stay unset until the first change.
 */
#include "UI/AdScreen.h"

#include "AdsSystem/SimulatedAdsService.h"
#include "Platform/Format.h"
#include "Platform/ILocalisation.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

AdScreen::AdScreen(Platform::Tweener& tweener, Ads::SimulatedAdsService& ads, const Platform::ILocalisation& texts)
    : Window(WindowName, tweener, {500, 860}), _ads(ads), _texts(texts)
{
    FadeMs = 100;
    Backdrop = {10, 10, 20, 230};
    Panel& content = Content();
    content.Fill = {40, 60, 110, 255};
    content.CornerRadius = 8;
    content.BlocksPointer = true;

    auto& caption = content.Add<Label>("ad.caption", texts.GetTranslation("UI/Ad_Caption"));
    caption.Place(Anchor::Top, {0, 30}, {420, 44});
    caption.FontSize = 30;
    caption.Bold = true;
    caption.Colour = UiStyle::Light;

    _picture = &content.Add<Image>("ad.picture", std::string(UiStyle::CoinsIcon));
    _picture->Place(Anchor::Center, {0, -60}, {240, 240});

    _countdown = &content.Add<Label>("ad.countdown");
    _countdown->Place(Anchor::Center, {0, 120}, {400, 60});
    _countdown->FontSize = 44;
    _countdown->Bold = true;
    _countdown->Colour = UiStyle::Light;

    _close = &content.Add<Button>("ad.close");
    _close->Place(Anchor::Bottom, {0, -40}, {220, 64});
    _close->Normal = UiStyle::Orange;
    _close->PressedColour = UiStyle::OrangePressed;
    _close->CornerRadius = 32;
    _subscriptions += _close->Clicked.Subscribe([this] { _ads.Close(); });
    _subscriptions += _ads.StateChanged.Subscribe([this] { Ads_StateChanged(); });
}

// Runs on every service change, so Show may be called while the window is already open.
void AdScreen::Ads_StateChanged()
{
    if (!_ads.IsShowing())
    {
        Hide();
        return;
    }
    const int remaining = _ads.RemainingSeconds();
    // With 5 seconds left the label reads "5" and the button offers a skip; at 0 the label is
    // empty and the button offers to close.
    _countdown->Text = remaining > 0 ? std::to_string(remaining) : "";
    _close->Text = remaining > 0 ? _texts.GetTranslation("UI/Ad_Skip") : _texts.GetTranslation("UI/Ad_Close");
    Show();
}

void AdScreen::SetRewardPicture(std::string sprite)
{
    _picture->Sprite = std::move(sprite);
}

const std::string& AdScreen::RewardPicture() const
{
    return _picture->Sprite;
}

void AdScreen::BackPressed()
{
    _ads.Close();
}

const std::string& AdScreen::CountdownText() const
{
    return _countdown->Text;
}

} // namespace Hearthly::Merge::Ui
