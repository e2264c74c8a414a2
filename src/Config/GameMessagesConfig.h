/*
 * Keeps the message records in one vector and looks them up by sender, returning pointers into
 * that vector.
 */
#pragma once

#include "Config/IGameMessagesConfig.h"

#include <vector>

namespace Hearthly::Merge::Config
{

class GameMessagesConfig : public IGameMessagesConfig
{
public:
    // Adding or removing records can invalidate pointers already returned by GetConfigFor.
    std::vector<MessageConfig> _messageConfigs;

    const MessageConfig* GetConfigFor(GameMessageSender sender) const override;
};

} // namespace Hearthly::Merge::Config
