#pragma once

#include "TutorialSelection/TutorialSelecton.h"

#include <memory>
#include <vector>

namespace Hearthly::Merge
{

// Keeps find markers for reuse; markers are never destroyed while the pool lives, so views may keep
// pointers to them.
class TutorialSelectonPool
{
public:
    TutorialSelecton* Get();
    void Return(TutorialSelecton* selection);
    // Markers handed out and not returned, in the order they were taken.
    const std::vector<TutorialSelecton*>& Active() const { return _active; }

private:
    std::vector<std::unique_ptr<TutorialSelecton>> _all;
    std::vector<TutorialSelecton*> _free;
    std::vector<TutorialSelecton*> _active;
};

} // namespace Hearthly::Merge
