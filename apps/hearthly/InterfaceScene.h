#pragma once

#include "FrontEndUserInput.h"
#include "StoryInterface.h"
#include "GameController/DragImage.h"
#include "GameController/FlightView.h"
#include "GameController/ItemViewPool.h"
#include "GameController/ObstacleProgress.h"
#include "GameController/TimerUi.h"
#include "GameController/WorkshopBubbleUi.h"
#include "GameView/UiFlightTargets.h"
#include "UI/UiController.h"

namespace Hearthly::Merge::App
{

// The interface scene: the interface (HUD, panels, popup, menu, fader, drag image), the board's
// input element, and the pools of item views, attachments and flying pictures the game scene
// draws from. It lives from its load to quit; game scenes come and go under it.
class InterfaceScene
{
public:
    // ui: the interface's collaborators; the pools take the sprites, configuration and tweens from it.
    explicit InterfaceScene(const Ui::UiController::Services& ui);
    InterfaceScene(const InterfaceScene&) = delete;
    InterfaceScene& operator=(const InterfaceScene&) = delete;
    // The story's windows go before the interface they were put into.
    ~InterfaceScene();

    FrontEndUserInput UserInput;
    DragImage Drag;
    ItemViewPool ItemViews;
    ObstacleProgress::Pool ObstacleProgressPool;
    TimerUi::Pool TimerUiPool;
    WorkshopBubbleUi::Pool WorkshopBubblePool;
    FlightView::Pool Flights;
    Ui::UiController Ui;
    // Where collected items fly: the HUD's counters and storage button.
    UiFlightTargets FlightTargets;
    // The task strip, the task panels and windows and the dialog window, once the app made them.
    std::unique_ptr<StoryInterface> Story;
};

} // namespace Hearthly::Merge::App
