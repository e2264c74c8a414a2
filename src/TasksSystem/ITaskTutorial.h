#pragma once

namespace Hearthly::Merge
{

class BaseTaskModel;

// What the tasks system needs of the tutorial: which task's step is on (none: nullptr). The
// tutorial lies above the tasks and implements this, so the tasks never see its views.
class ITaskTutorial
{
public:
    virtual ~ITaskTutorial() = default;
    virtual void SetActiveTutorialTask(BaseTaskModel* model) = 0;
    virtual BaseTaskModel* CurrentTutorialTaskModel() const = 0;
};

} // namespace Hearthly::Merge
