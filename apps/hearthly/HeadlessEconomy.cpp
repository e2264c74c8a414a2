// The farm economy's harness commands: house levels, upgrades and time away.
#include "HeadlessRunner.h"

#include "Buildings/BuildingConfig.h"
#include "Buildings/IBuildingsService.h"
#include "GameApp.h"
#include "Platform/InputEvents.h"
#include "Platform/ManualClock.h"

namespace Hearthly::Merge::App
{

std::string HeadlessRunner::ExecuteEconomy(const ScriptCommand& command, int& exitCode)
{
    using Kind = ScriptCommand::Kind;
    switch (command.What)
    {
    case Kind::CheatHouse:
    {
        BuildingConfig* house = _app.Buildings().Find(*TryParseHouseIdName(command.Path));
        if (house == nullptr)
        {
            exitCode = 2;
            return "there is no house " + command.Path;
        }
        house->SetLevel(static_cast<int32_t>(command.Amount));
        // A built house fills its baskets (the loop runs once per house).
        house->StartGeneration();
        Frame();
        return {};
    }
    case Kind::CheatUpgrade:
    {
        std::string whyNot;
        if (!_app.CheatUpgrade(*TryParseHouseIdName(command.Path), static_cast<int32_t>(command.Amount), whyNot))
        {
            exitCode = 2;
            return "cannot upgrade: " + whyNot;
        }
        Frame();
        return {};
    }
    case Kind::Away:
    {
        // As on a phone: the game goes to the background, no frame runs while the clock and the
        // local date move on, and it comes back.
        Platform::WindowEvent lost;
        lost.Kind = Platform::WindowEventKind::FocusLost;
        _app.HandleInput(lost);
        const int64_t ms = command.Amount * 1000;
        _clock.Advance(ms);
        _startMs += ms;
        Platform::WindowEvent gained;
        gained.Kind = Platform::WindowEventKind::FocusGained;
        _app.HandleInput(gained);
        Frame();
        return {};
    }
    default: break;
    }
    return {};
}

} // namespace Hearthly::Merge::App
