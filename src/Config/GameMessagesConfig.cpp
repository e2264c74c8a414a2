/*
 * Finds a sender's message by scanning the records in stored order; with duplicates the first one
 * wins.
 */
#include "Config/GameMessagesConfig.h"

namespace Hearthly::Merge::Config
{

const MessageConfig* GameMessagesConfig::GetConfigFor(GameMessageSender sender) const
{
    for (const auto& config : _messageConfigs)
    {
        if (config.Sender == sender)
        {
            // The loop variable is a reference, so this address points into the vector, not at a
            // temporary copy.
            return &config;
        }
    }
    // Null tells the caller that the sender has no record.
    return nullptr;
}

} // namespace Hearthly::Merge::Config
