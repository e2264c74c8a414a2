#pragma once

#include "Config/DialogPhrase.h"
#include "Config/TaskConfig.h"

#include <vector>

namespace Hearthly::Merge::Config
{

// A dialog node: phrases in speaking order.
struct DialogConfig : TaskConfig
{
    TaskConfigKind Kind() const override { return TaskConfigKind::DialogConfig; }

    // When the dialog is done the flying seeds start.
    bool ActivateSeeds = false;
    int32_t DialogueNum = 0;
    std::string DialogueName;
    std::vector<DialogPhrase> Phrases;
};

} // namespace Hearthly::Merge::Config
