/*
 * Builds the loader's widgets once and then keeps them in step with the loader. State flows one
 * way, from the loader into the widgets at each Refresh, while clicks on Play and Copy go straight
 * to the loader and show their effect at a later Refresh. The loader is held by reference and must
 * outlive the screen.
 */
#include "LoaderScreen.h"

#include "GameLoader/GameLoader.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"
#include "UI/Widgets/ProgressBar.h"

namespace Hearthly::Merge::App
{

LoaderScreen::LoaderScreen(Ui::Widget& parent, GameLoader& loader) : _loader(loader)
{
    _root = &parent.Add<Ui::Panel>("loader", Platform::Color{126, 190, 96, 255});
    _root->Stretch();
    _root->CornerRadius = 0;
    _root->BlocksPointer = true;

    auto& title = _root->Add<Ui::Label>("loader.title", "Hearthly Merge");
    title.Place(Ui::Anchor::Center, {0, -180}, {460, 80});
    title.FontSize = 48;
    title.Bold = true;
    title.Colour = Platform::Color{255, 250, 235, 255};

    auto& subtitle = _root->Add<Ui::Label>("loader.subtitle", "Restore the farm, one merge at a time");
    subtitle.Place(Ui::Anchor::Center, {0, -120}, {460, 40});
    subtitle.FontSize = 20;
    subtitle.Colour = Platform::Color{240, 250, 230, 255};

    _progress = &_root->Add<Ui::ProgressBar>("loader.progress");
    _progress->Place(Ui::Anchor::Center, {0, 40}, {360, 28});
    _progress->Fill = Platform::Color{250, 196, 70, 255};
    _progress->Back = Platform::Color{70, 110, 50, 200};

    _play = &_root->Add<Ui::Button>(PlayButtonName, "Play");
    // Shares its centre with the progress bar, so the two overlap if the loader reports both as
    // visible.
    _play->Place(Ui::Anchor::Center, {0, 40}, {240, 84});
    _play->FontSize = 36;
    _play->Visible = false;
    _subscriptions += _play->Clicked.Subscribe([this] { _loader.ButtonPlayClicked(); });

    _userIdLabel = &_root->Add<Ui::Label>("loader.userid", OfflineText);
    _userIdLabel->Place(Ui::Anchor::Bottom, {0, -40}, {400, 30});
    _userIdLabel->FontSize = 15;
    _userIdLabel->Colour = Platform::Color{245, 250, 240, 255};

    _copy = &_root->Add<Ui::Button>(CopyButtonName, "Copy");
    // Leaves room for the id label once that moves to -50: the label, 400 wide, then spans -250 to
    // 150, and this button, 90 wide, spans 155 to 245.
    _copy->Place(Ui::Anchor::Bottom, {200, -38}, {90, 36});
    _copy->FontSize = 16;
    _copy->CornerRadius = 10;
    _copy->Visible = false;
    _subscriptions += _copy->Clicked.Subscribe([this] { _loader.ButtonCopyClicked(); });

    // Brings the widgets in line with the loader at once, before the first frame's Refresh.
    Refresh();
}

void LoaderScreen::Refresh()
{
    _root->Visible = _loader.IsInterfaceVisible();
    _progress->Value = _loader.Progress();
    _progress->Visible = _loader.IsProgressBarVisible();
    _play->Visible = _loader.IsPlayButtonVisible();
    const std::string& id = _loader.UserIdText();
    _copy->Visible = !id.empty();
    // _shownUserId starts empty, which matches the offline text and centred place set in the
    // constructor, so nothing is rewritten until an id arrives. If the id becomes empty again,
    // this branch restores both.
    if (id != _shownUserId)
    {
        _shownUserId = id;
        // The server's user id; the device id is a credential and is never shown.
        _userIdLabel->Text = id.empty() ? std::string(OfflineText) : "User id " + id;
        // Centred alone; beside its Copy button once there is an id to copy.
        _userIdLabel->Place(Ui::Anchor::Bottom, {id.empty() ? 0.0f : -50.0f, -40}, {400, 30});
    }
}

bool LoaderScreen::IsPlayShown() const
{
    // Both flags are needed, as Refresh sets them separately and Play's own flag can be true under
    // a hidden root.
    return _root->Visible && _play->Visible;
}

bool LoaderScreen::IsVisible() const
{
    return _root->Visible;
}

float LoaderScreen::Progress() const
{
    return _progress->Value;
}

const std::string& LoaderScreen::UserIdText() const
{
    // Read from the loader directly, so it can be ahead of the label until the next Refresh,
    // unlike Progress, which returns the bar's last value.
    return _loader.UserIdText();
}

} // namespace Hearthly::Merge::App
