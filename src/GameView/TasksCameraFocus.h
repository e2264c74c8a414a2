#pragma once

#include "Core/ItemId.h"
#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "Platform/Vector.h"

#include <functional>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge
{

class BaseTaskModel;
class ICameraController;
class ICookingSystem;
class IFindSelect;
class ISelectionManager;
class ITasksSystem;

// The camera follows the story: to the giver (or the house) of a task that was executed or whose
// rewards were taken, to the house of an upgrade being handed in, and to the house that makes what
// a find request asks for (eggs, milk, fish), the first cell Find marks, and a pot just put on the
// board, which the ingredients then fly into.
class TasksCameraFocus
{
  public:
    // A glide to a character waits for the items to reach it.
    static constexpr int CharacterDelayMs = 1000;

    struct Services
    {
        ICameraController& Camera;
        ITasksSystem& TasksSystem;
        // May be null: find requests then move nothing.
        IFindSelect* FindSelect;
        ISelectionManager& Selection;
        Platform::ILog& Log;
        std::function<Platform::Vector3(ItemId)> CharacterPosition;
        // May be null: new pots move nothing.
        ICookingSystem* Cooking = nullptr;
    };

    explicit TasksCameraFocus(Services services);
    ~TasksCameraFocus();
    TasksCameraFocus(const TasksCameraFocus&) = delete;
    TasksCameraFocus& operator=(const TasksCameraFocus&) = delete;

    void Dispose();

  private:
    void Executed(BaseTaskModel* model);
    void RewardsTaken(BaseTaskModel* model);
    void FocusOnCharacter(ItemId characterId);

    Services _s;
    Platform::Subscriptions _subscriptions;
    Platform::AsyncScope _moves;
};

} // namespace Hearthly::Merge
