/*
 * Feeds the player's coin total to the counter: Start subscribes to changes and then reads once,
 * because the subscription alone would leave the counter unfilled until the next change.
 */
#include "UI/UiCoins.h"

#include "PlayerInfo/IPlayerInfo.h"
#include "UI/UiStyle.h"

namespace Hearthly::Merge::Ui
{

UiCoins::UiCoins(Widget& parent, Platform::Vector2 position, float width, IPlayerInfo& playerInfo)
    : StatUiElement(parent, "hud.coins", UiStyle::CoinsIcon, position, width, true), _playerInfo(playerInfo)
{
}

void UiCoins::Start()
{
    _changed = _playerInfo.Changed().Subscribe([this] { UpdateValue(); });
    UpdateValue();
}

void UiCoins::UpdateValue()
{
    CountTo(_playerInfo.Coins());
}

} // namespace Hearthly::Merge::Ui
