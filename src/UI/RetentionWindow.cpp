/*
 * Offers a one-time gem gift and records the outcome in the key-value store. Start decides whether
 * to show the window, and ButtonClicked grants the gift and closes it. Both ask only whether the
 * key exists: 0 is written for a fresh install and 1 for a gift taken, and either value ends the
 * offer for good.
 */
#include "UI/RetentionWindow.h"

#include "Platform/IKeyValueStore.h"
#include "Platform/ILocalisation.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "PurchaseSystem/IPurchaseCommitter.h"
#include "UI/IPreviousInstalledVersions.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

RetentionWindow::RetentionWindow(Platform::Tweener& tweener, const Platform::ILocalisation& texts,
                                 IPlayerInfo& playerInfo, Platform::IKeyValueStore& store,
                                 const IPreviousInstalledVersions& versions, IPurchaseCommitter& committer)
    : Window(WindowName, tweener, {460, 460}), _playerInfo(playerInfo), _store(store), _versions(versions),
      _committer(committer)
{
    Panel& content = Content();
    content.Fill = UiStyle::Cream;
    content.CornerRadius = 32;
    content.Border = UiStyle::PanelBorder;
    content.BorderThickness = 4;
    content.BlocksPointer = true;

    auto& caption = content.Add<Label>("retention.caption", texts.GetTranslation("UI/Retention_Caption"));
    caption.Place(Anchor::Top, {0, 22}, {400, 44});
    caption.FontSize = 30;
    caption.Bold = true;
    caption.Colour = UiStyle::Ink;

    auto& gems = content.Add<Image>("retention.gems", std::string(UiStyle::GemsIcon));
    gems.Place(Anchor::Top, {0, 80}, {120, 120});

    // The text and the grant use the same Gems constant, so the amount promised is the amount
    // given.
    auto& text = content.Add<Label>("retention.text", texts.FormatCount("UI/Retention_Text", Gems));
    text.Place(Anchor::Top, {0, 214}, {400, 100});
    text.FontSize = UiStyle::BodySize;
    text.Wrap = true;
    text.Colour = UiStyle::SoftInk;

    auto& take = content.Add<Button>("retention.take", texts.GetTranslation("UI/Retention_Take"));
    take.Place(Anchor::Bottom, {0, -28}, {240, 68});
    take.Normal = UiStyle::Green;
    take.PressedColour = UiStyle::GreenPressed;
    take.CornerRadius = 34;
    _subscriptions += take.Clicked.Subscribe([this] { ButtonClicked(); });
}

void RetentionWindow::Start()
{
    if (_store.HasKey(Key))
    {
        return;
    }
    if (!_versions.HasEarlierVersions())
    {
        // A fresh install: never offered, now or later.
        _store.SetInt(Key, 0);
        return;
    }
    // Showing the window writes no key, so a player who leaves without pressing the button is
    // offered the gift again at the next start.
    Show();
}

void RetentionWindow::ButtonClicked()
{
    // The key is checked again here, so a second press grants nothing more. It is set before the
    // gems are added, and CommitGrant comes last so that it covers both changes.
    if (!_store.HasKey(Key))
    {
        _store.SetInt(Key, 1);
        _playerInfo.AddGems(Gems);
        _committer.CommitGrant();
    }
    Hide();
}

} // namespace Hearthly::Merge::Ui
