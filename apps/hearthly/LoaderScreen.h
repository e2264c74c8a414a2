#pragma once

#include "Platform/Event.h"

#include <string>

namespace Hearthly::Merge
{
class GameLoader;
}

namespace Hearthly::Merge::Ui
{
class Button;
class Label;
class Panel;
class ProgressBar;
class Widget;
} // namespace Hearthly::Merge::Ui

namespace Hearthly::Merge::App
{

// The loader's interface, drawn from the loader's state: the title, the progress bar while the
// scenes load, the user id the game server gave with a Copy button (or that the game is offline), and Play once everything is ready. It
// covers the whole screen and takes every pointer, so nothing reaches the board behind it.
class LoaderScreen
{
public:
    static constexpr const char* PlayButtonName = "loader.play";
    static constexpr const char* CopyButtonName = "loader.copy";
    // Shown while the game has no login on the game server.
    static constexpr const char* OfflineText = "Playing offline";

    // Builds the widgets under parent (the interface's canvas); the buttons call the loader.
    LoaderScreen(Ui::Widget& parent, GameLoader& loader);

    // Every frame: takes over the loader's progress, user id and what is shown.
    void Refresh();

    bool IsPlayShown() const;
    bool IsVisible() const;
    float Progress() const;
    const std::string& UserIdText() const;

private:
    GameLoader& _loader;
    Ui::Panel* _root;
    Ui::ProgressBar* _progress;
    Ui::Label* _userIdLabel;
    Ui::Button* _copy;
    Ui::Button* _play;
    std::string _shownUserId;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::App
