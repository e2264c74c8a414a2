#pragma once

#include "Platform/Event.h"
#include "Platform/InputEvents.h"
#include "UI/Widgets/Panel.h"

#include <cstdint>

namespace Hearthly::Merge
{
class IPlayerInfo;
}

namespace Hearthly::Merge::Ui
{

// A hidden debug panel for testers: left Shift + P shows and hides it; its buttons add coins,
// gems, energy and one experience point.
class CheatPanel final : public Panel
{
  public:
    static constexpr const char* PanelName = "cheat";
    static constexpr int32_t CoinsStep = 100;
    static constexpr int32_t GemsStep = 10;
    static constexpr float EnergyStep = 10;
    static constexpr int32_t XpStep = 1;

    explicit CheatPanel(IPlayerInfo& playerInfo);

    // True when the key toggled the panel.
    bool HandleKey(const Platform::KeyEvent& event);
    void Toggle() { Visible = !Visible; }
    bool IsShown() const { return Visible; }

  private:
    IPlayerInfo& _playerInfo;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
