/*
 * Hands out markers from a free list and makes a new one only when that list is empty; _all owns
 * them, while _free and _active hold plain pointers.
 */
#include "TutorialSelection/TutorialSelectionPool.h"

#include <algorithm>

namespace Hearthly::Merge
{

TutorialSelection* TutorialSelectionPool::Get()
{
    TutorialSelection* selection = nullptr;
    if (!_free.empty())
    {
        selection = _free.back();
        _free.pop_back();
    }
    else
    {
        _all.push_back(std::make_unique<TutorialSelection>());
        selection = _all.back().get();
    }
    selection->IsActive = true;
    selection->BeatFromMs = TutorialSelection::NotShown;
    _active.push_back(selection);
    return selection;
}

void TutorialSelectionPool::Return(TutorialSelection* selection)
{
    auto it = std::find(_active.begin(), _active.end(), selection);
    // A null, foreign or already returned marker is not in _active and is ignored, so none enters
    // _free twice.
    if (it == _active.end())
    {
        return;
    }
    _active.erase(it);
    selection->IsActive = false;
    selection->Position = Platform::Vector3{0.0f, TutorialSelection::ParkedHeight, 0.0f};
    _free.push_back(selection);
}

} // namespace Hearthly::Merge
