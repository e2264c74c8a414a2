/*
 * Lends markers and takes them back for reuse: _all owns every marker made, and a lent one moves
 * from _free to _active until Return parks it.
 */
#include "TutorialSelection/TutorialSelectonPool.h"

#include <algorithm>

namespace Hearthly::Merge
{

TutorialSelecton* TutorialSelectonPool::Get()
{
    TutorialSelecton* selection = nullptr;
    if (!_free.empty())
    {
        selection = _free.back();
        _free.pop_back();
    }
    else
    {
        _all.push_back(std::make_unique<TutorialSelecton>());
        selection = _all.back().get();
    }
    selection->IsActive = true;
    selection->BeatFromMs = TutorialSelecton::NotShown;
    _active.push_back(selection);
    return selection;
}

void TutorialSelectonPool::Return(TutorialSelecton* selection)
{
    auto it = std::find(_active.begin(), _active.end(), selection);
    // Without this check a second Return would put the marker into _free twice, and two callers
    // could get the same one.
    if (it == _active.end())
    {
        return;
    }
    _active.erase(it);
    selection->IsActive = false;
    selection->Position = Platform::Vector3{0.0f, TutorialSelecton::ParkedHeight, 0.0f};
    _free.push_back(selection);
}

} // namespace Hearthly::Merge
