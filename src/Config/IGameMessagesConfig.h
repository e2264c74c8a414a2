#pragma once

#include "Config/MessageConfig.h"

namespace Hearthly::Merge::Config
{

class IGameMessagesConfig
{
public:
    virtual ~IGameMessagesConfig() = default;
    // The first entry of the sender, or nullptr.
    virtual const MessageConfig* GetConfigFor(GameMessageSender sender) const = 0;
};

} // namespace Hearthly::Merge::Config
