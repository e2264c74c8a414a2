#pragma once

#include "Config/RequiredResourcesTaskConfig.h"

namespace Hearthly::Merge::Config
{

// The cooking tutorial step, finished by its script.
struct CookTutorialTaskConfig : RequiredResourcesTaskConfig
{
    TaskConfigKind Kind() const override { return TaskConfigKind::CookTutorialTaskConfig; }
};

} // namespace Hearthly::Merge::Config
