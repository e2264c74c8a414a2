#pragma once

#include "Platform/Event.h"
#include "UI/Widgets/Window.h"

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge::Ui
{

class Button;

// Asks before the game quits (the settings menu's home button): Quit or Stay. Back is Stay.
class QuitDialog final : public Window
{
  public:
    static constexpr const char* WindowName = "settings.quit";
    static constexpr const char* YesName = "quit.yes";
    static constexpr const char* NoName = "quit.no";

    QuitDialog(Platform::Tweener& tweener, const Platform::ILocalisation& texts);
    ~QuitDialog() override;

    // The player chose to quit.
    Platform::Event<> Confirmed;

  private:
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
