/*
 * Builds the scene's pools and interface from one set of services, and drops Story before the
 * other members go.
 */
#include "InterfaceScene.h"

namespace Hearthly::Merge::App
{

InterfaceScene::InterfaceScene(const Ui::UiController::Services& ui)
    : ItemViews(ui.Sprites, ui.Config, ui.Tweens), WorkshopBubblePool(ui.Sprites, ui.Config), Flights(&ui.Tweens),
      Ui(ui), FlightTargets(Ui)
{
}

InterfaceScene::~InterfaceScene()
{
    Story.reset();
}

} // namespace Hearthly::Merge::App
