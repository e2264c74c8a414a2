/*
 * Finds a sender's message record by linear scan; the first match wins and an unlisted sender
 * gives nullptr.
 */
#include "Config/ScriptableObjectGameMessagesConfig.h"

namespace Hearthly::Merge::Config
{

const MessageConfig* ScriptableObjectGameMessagesConfig::GetConfigFor(GameMessageSender sender) const
{
    for (const auto& config : _messageConfigs)
    {
        if (config.Sender == sender)
        {
            return &config;
        }
    }
    return nullptr;
}

} // namespace Hearthly::Merge::Config
