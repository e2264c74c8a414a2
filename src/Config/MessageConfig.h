#pragma once

#include "Core/GameMessageSender.h"

#include <string>

namespace Hearthly::Merge::Config
{

// The icon of one game-message sender.
struct MessageConfig
{
    GameMessageSender Sender = GameMessageSender::Pot;
    std::string Sprite;
};

} // namespace Hearthly::Merge::Config
