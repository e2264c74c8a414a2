/*
 * Keeps spawned tasks alive until they finish or the scope is cleared. Spawn wraps each task in
 * Guard, which turns exceptions into log lines, and stores the wrapper only if it is still
 * unfinished. Finished wrappers stay in the list until a later Spawn prunes them.
 */
#include "AsyncScope.h"

#include "ILog.h"

#include <algorithm>
#include <exception>

namespace Hearthly::Platform
{

Task<void> AsyncScope::Guard(Task<void> task)
{
    try
    {
        co_await task;
    }
    catch (const std::exception& e)
    {
        if (_log != nullptr)
        {
            _log->Error(std::string("Asynchronous sequence ended by an error: ") + e.what());
        }
    }
    catch (...)
    {
        if (_log != nullptr)
        {
            _log->Error("Asynchronous sequence ended by an unknown error");
        }
    }
}

void AsyncScope::Spawn(Task<void> task)
{
    if (!task.Valid() || _clearing)
    {
        return;
    }
    // A task that has already failed is not dropped here; it goes on to Guard so that its error is
    // logged.
    if (task.IsCompleted() && !task.IsFaulted())
    {
        return;
    }
    // Finished loops are dropped whenever the list has doubled, so spawning stays cheap.
    if (_tasks.size() >= _pruneAt)
    {
        Prune();
        // With 20 loops left after pruning, the next prune waits for 40 entries; the threshold
        // never falls below 16.
        _pruneAt = std::max<size_t>(16, _tasks.size() * 2);
    }
    auto guarded = Guard(std::move(task));
    if (!guarded.IsCompleted())
    {
        _tasks.push_back(std::move(guarded));
    }
}

void AsyncScope::Prune()
{
    _tasks.remove_if([](const Task<void>& t) { return t.IsCompleted(); });
}

void AsyncScope::Clear()
{
    // Destroying a loop may destroy objects whose destructors touch this scope.
    _clearing = true;
    // The list is emptied before any loop is destroyed, so a destructor that calls back sees no
    // tasks, and _clearing makes its Spawn calls return at once.
    std::list<Task<void>> tasks;
    tasks.swap(_tasks);
    tasks.clear();
    _clearing = false;
}

size_t AsyncScope::RunningCount() const
{
    size_t n = 0;
    for (const auto& t : _tasks)
    {
        n += t.IsCompleted() ? 0 : 1;
    }
    return n;
}

} // namespace Hearthly::Platform
