#pragma once

#include "Core/GameMessageSender.h"

#include <functional>
#include <string>

namespace Hearthly::Merge
{

// One notice for the messages panel; texts are already translated.
struct GameMessage
{
    std::string Caption;
    std::string Text;
    std::string ButtonText;
    GameMessageSender MessageSender = GameMessageSender::Pot;
    // Never filled: what the button does follows from the sender.
    std::function<void()> ButtonCallback;
};

} // namespace Hearthly::Merge
