#pragma once

#include "Task.h"

#include <exception>
#include <vector>

namespace Hearthly::Platform
{

// Completes when every task has completed; rethrows the first error (in list order)
// only after all of them have finished.
inline Task<void> WhenAll(std::vector<Task<void>> tasks)
{
    std::exception_ptr first;
    for (auto& task : tasks)
    {
        try
        {
            co_await task;
        }
        catch (...)
        {
            if (!first)
            {
                first = std::current_exception();
            }
        }
    }
    if (first)
    {
        std::rethrow_exception(first);
    }
}

} // namespace Hearthly::Platform
