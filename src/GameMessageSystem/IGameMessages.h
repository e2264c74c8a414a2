#pragma once

#include "Core/GameMessageSender.h"
#include "GameMessageSystem/GameMessage.h"
#include "Platform/Event.h"

#include <functional>
#include <string>

namespace Hearthly::Merge
{

// Tells the player why an action cannot be done. No queue: a message goes to the listeners at
// once and replaces the one on screen.
class IGameMessages
{
public:
    virtual ~IGameMessages() = default;

    // Texts already translated. Dropped when nobody listens; the callback is never kept.
    virtual void SendGameMessage(const std::string& caption, const std::string& text, const std::string& buttonText,
                                 GameMessageSender sender, std::function<void()> buttonCallback = {}) = 0;

    // Ready-made messages: each translates its three term keys.
    virtual void SendNoCoinsMessage() = 0;
    virtual void SendNoSpaceOnGridGameMessage() = 0;
    virtual void SendPotIsExistsGameMessage() = 0;
    virtual void SendNoGemsGameMessage() = 0;
    virtual void SendWaitForTaskGameMessage() = 0;

    // Takes a message of that sender off the screen, whether or not one was sent.
    virtual void RemoveMessage(GameMessageSender sender) = 0;

    virtual Platform::Event<GameMessage>& GameMessageSent() = 0;
    virtual Platform::Event<GameMessageSender>& GameMessageRemoved() = 0;
};

} // namespace Hearthly::Merge
