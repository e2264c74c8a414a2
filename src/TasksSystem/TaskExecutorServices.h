#pragma once

namespace Hearthly::Platform
{
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class CellItemFactory;
class Grid;
class IGameMessages;
class IPlayerInfo;
class ISeedsGate;
class ITaskFeeding;
class ITaskHouses;
class ISellingItemsSystem;
class IStorehouse;
class RequiredResourcesChecker;

// The services executors are created with (the tasks system fills each new executor from these).
struct TaskExecutorServices
{
    Merge::Grid* Grid = nullptr;
    Merge::CellItemFactory* CellItemsFactory = nullptr;
    IPlayerInfo* PlayerInfo = nullptr;
    IStorehouse* Storehouse = nullptr;
    IGameMessages* GameMessages = nullptr;
    ISellingItemsSystem* SellingItemsSystem = nullptr;
    RequiredResourcesChecker* Checker = nullptr;
    ISeedsGate* SeedsGate = nullptr;
    // Feeds a character the dishes of a produce-with task; absent, nothing is fed.
    ITaskFeeding* Feeding = nullptr;
    // The five houses for upgrade tasks; absent, upgrades only wait their build time.
    ITaskHouses* Houses = nullptr;
    Platform::Scheduler* Scheduler = nullptr;
    Platform::ILog* Log = nullptr;
};

} // namespace Hearthly::Merge
