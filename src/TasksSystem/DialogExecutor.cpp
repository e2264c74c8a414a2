/*
 * Waits for the dialog's model to be done and then starts the seeds, if the config asks for it and
 * a gate exists.
 */
#include "TasksSystem/DialogExecutor.h"

#include "TaskModel/BaseTaskModel.h"
#include "TasksSystem/ISeedsGate.h"

namespace Hearthly::Merge
{

void DialogExecutor::Init(BaseTaskModel& model)
{
    SimpleTaskExecutor::Init(model);
    _dialogConfig = dynamic_cast<const Config::DialogConfig*>(&model.TaskConfig());
    _done = model.Done.Subscribe([this](BaseTaskModel*) {
        // Unsubscribing first makes this a one-time reaction.
        _done.Disconnect();
        if (_dialogConfig != nullptr && _dialogConfig->ActivateSeeds && _services.SeedsGate != nullptr)
        {
            _services.SeedsGate->StartSeeds();
        }
    });
}

} // namespace Hearthly::Merge
