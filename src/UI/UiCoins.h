#pragma once

#include "Platform/Event.h"
#include "UI/StatUiElement.h"

namespace Hearthly::Merge
{
class IPlayerInfo;
}

namespace Hearthly::Merge::Ui
{

// The coin counter: refreshed at start and whenever the player's counters change.
class UiCoins final : public StatUiElement
{
  public:
    UiCoins(Widget& parent, Platform::Vector2 position, float width, IPlayerInfo& playerInfo);

    void Start();
    void UpdateValue() override;

  private:
    IPlayerInfo& _playerInfo;
    Platform::ScopedConnection _changed;
};

} // namespace Hearthly::Merge::Ui
