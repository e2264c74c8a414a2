/*
 * Feeds the gem counter of the heads-up display: each player-info change counts towards the
 * current number of gems, and Start updates once so the counter need not wait for a change.
 */
#include "UI/GemsUiElement.h"

#include "PlayerInfo/IPlayerInfo.h"
#include "UI/UiStyle.h"

namespace Hearthly::Merge::Ui
{

GemsUiElement::GemsUiElement(Widget& parent, Platform::Vector2 position, float width, IPlayerInfo& playerInfo)
    : StatUiElement(parent, "hud.gems", UiStyle::GemsIcon, position, width, true), _playerInfo(playerInfo)
{
}

void GemsUiElement::Start()
{
    _changed = _playerInfo.Changed().Subscribe([this] { UpdateValue(); });
    UpdateValue();
}

void GemsUiElement::UpdateValue()
{
    CountTo(_playerInfo.Gems());
}

} // namespace Hearthly::Merge::Ui
