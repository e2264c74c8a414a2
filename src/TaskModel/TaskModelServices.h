#pragma once

namespace Hearthly::Platform
{
class IKeyValueStore;
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class IAnalytics;
class IScenesLoader;
class RequiredResourcesChecker;

// What every task model is created with. Analytics, the scene loader and the checker may be absent
// (tests); the store, the scheduler and the log may not.
struct TaskModelServices
{
    Platform::IKeyValueStore* Store = nullptr;
    Platform::Scheduler* Scheduler = nullptr;
    Platform::ILog* Log = nullptr;
    IAnalytics* Analytics = nullptr;
    IScenesLoader* ScenesLoader = nullptr;
    // Used by TaskModel for records with required items.
    RequiredResourcesChecker* Checker = nullptr;
};

} // namespace Hearthly::Merge
