#pragma once

#include "FrontEndUserInput.h"
#include "GameController/DragImage.h"
#include "GameController/FlightView.h"
#include "GameController/ItemViewPool.h"
#include "GameController/ObstacleProgress.h"
#include "GameController/TimerUi.h"
#include "GameController/WorkshopBubbleUi.h"
#include "Hud.h"
#include "UI/Widgets/UiCanvas.h"

namespace Hearthly::Merge::Config
{
class IConfig;
}

namespace Hearthly::Merge
{
class IPlayerInfo;
class ISpritesConfig;
} // namespace Hearthly::Merge

namespace Hearthly::Platform
{
class Tweener;
}

namespace Hearthly::Merge::App
{

// The interface scene: the canvas with the heads-up line and the drag image, the board's input
// element, and the pools of item views, attachments and flying pictures the game scene draws
// from. It lives from its load to quit; game scenes come and go on top of it.
class InterfaceScene
{
public:
    InterfaceScene(Ui::UiCanvas& canvas, const IPlayerInfo& playerInfo, const ISpritesConfig& spritesConfig,
                   const Config::IConfig& config, Platform::Tweener& tweener);

    FrontEndUserInput UserInput;
    DragImage Drag;
    Hud Counters;
    ItemViewPool ItemViews;
    ObstacleProgress::Pool ObstacleProgressPool;
    TimerUi::Pool TimerUiPool;
    WorkshopBubbleUi::Pool WorkshopBubblePool;
    FlightView::Pool Flights;
};

} // namespace Hearthly::Merge::App
