/*
 * Maps a record's config kind to a model class and passes each new model the factory's services;
 * the caller owns the result.
 */
#include "TaskModel/TaskModelFactory.h"

#include "TaskModel/DialogModel.h"
#include "TaskModel/DoItTaskModel.h"
#include "TaskModel/DoItWithTaskModel.h"
#include "TaskModel/RemoveTaskModel.h"
#include "TaskModel/StorageTutorialTaskModel.h"
#include "TaskModel/TaskModel.h"

namespace Hearthly::Merge
{

std::unique_ptr<BaseTaskModel> TaskModelFactory::Create(const Config::TaskConfig& config) const
{
    using Kind = Config::TaskConfigKind;
    switch (config.Kind())
    {
    case Kind::DialogConfig:
        return std::make_unique<DialogModel>(_services);
    case Kind::DoItTaskConfig:
        return std::make_unique<DoItTaskModel>(_services);
    case Kind::DoItWithTaskConfig:
        return std::make_unique<DoItWithTaskModel>(_services);
    case Kind::RemoveTaskConfig:
        return std::make_unique<RemoveTaskModel>(_services);
    case Kind::StorageTutorialTaskConfig:
        return std::make_unique<StorageTutorialTaskModel>(_services);
    // Kinds without a case above share the plain TaskModel, and a new kind falls through to it
    // silently unless it gets its own case.
    default:
        return std::make_unique<TaskModel>(_services);
    }
}

} // namespace Hearthly::Merge
