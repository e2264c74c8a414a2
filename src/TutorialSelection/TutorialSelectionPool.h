#pragma once

#include "TutorialSelection/TutorialSelection.h"

#include <memory>
#include <vector>

namespace Hearthly::Merge
{

// Keeps find markers for reuse; markers are never destroyed while the pool lives, so views may keep
// pointers to them.
class TutorialSelectionPool
{
public:
    TutorialSelection* Get();
    void Return(TutorialSelection* selection);
    // Markers handed out and not returned, in the order they were taken.
    const std::vector<TutorialSelection*>& Active() const { return _active; }

private:
    std::vector<std::unique_ptr<TutorialSelection>> _all;
    std::vector<TutorialSelection*> _free;
    std::vector<TutorialSelection*> _active;
};

} // namespace Hearthly::Merge
