#include "InterfaceScene.h"

namespace Hearthly::Merge::App
{

InterfaceScene::InterfaceScene(Ui::UiCanvas& canvas, const IPlayerInfo& playerInfo,
                               const ISpritesConfig& spritesConfig, const Config::IConfig& config,
                               Platform::Tweener& tweener)
    : Counters(canvas, playerInfo), ItemViews(spritesConfig, config, tweener),
      WorkshopBubblePool(spritesConfig, config), Flights(&tweener)
{
}

} // namespace Hearthly::Merge::App
