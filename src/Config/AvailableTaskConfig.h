#pragma once

#include "Config/RequiredResourcesTaskConfig.h"

namespace Hearthly::Merge::Config
{

// Hand in items that are on the board or in the storehouse.
struct AvailableTaskConfig : RequiredResourcesTaskConfig
{
    TaskConfigKind Kind() const override { return TaskConfigKind::AvailableTaskConfig; }
};

} // namespace Hearthly::Merge::Config
