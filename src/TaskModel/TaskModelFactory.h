#pragma once

#include "Config/TaskConfig.h"
#include "TaskModel/BaseTaskModel.h"

#include <memory>

namespace Hearthly::Merge
{

// Creates the model a record's kind asks for, with its services filled in (not yet initialised).
class TaskModelFactory
{
public:
    explicit TaskModelFactory(TaskModelServices services) : _services(services) {}

    std::unique_ptr<BaseTaskModel> Create(const Config::TaskConfig& config) const;

private:
    TaskModelServices _services;
};

} // namespace Hearthly::Merge
