#pragma once

#include "Task.h"

#include <list>
#include <string>

namespace Hearthly::Platform
{

class ILog;

// Owns the asynchronous loops an object starts. Destroying (or clearing) the scope
// destroys the suspended loops without resuming them, so no loop ever resumes into a
// dead owner. An error inside a loop ends that loop only and is logged.
class AsyncScope
{
public:
    explicit AsyncScope(ILog* log = nullptr) : _log(log) {}
    AsyncScope(const AsyncScope&) = delete;
    AsyncScope& operator=(const AsyncScope&) = delete;
    ~AsyncScope() { Clear(); }

    void Spawn(Task<void> task);
    // Destroys every loop still running.
    void Clear();
    // Loops that have not finished yet.
    size_t RunningCount() const;

private:
    Task<void> Guard(Task<void> task);
    void Prune();

    ILog* _log;
    std::list<Task<void>> _tasks;
    bool _clearing = false;
    size_t _pruneAt = 16;
};

} // namespace Hearthly::Platform
