/*
 * Turns requests for a notice into events. Each ready-made method passes three keys and a sender
 * to SendTranslated, which looks up the texts and hands them to SendGameMessage, where the message
 * is built and raised. Removal goes out through a separate event that carries only the sender.
 */
#include "GameMessageSystem/GameMessages.h"

#include "Platform/ILocalisation.h"

namespace Hearthly::Merge
{

GameMessages::GameMessages(const Platform::ILocalisation& localisation) : _localisation(localisation)
{
}

void GameMessages::SendGameMessage(const std::string& caption, const std::string& text,
                                   const std::string& buttonText, GameMessageSender sender,
                                   std::function<void()> /*buttonCallback*/)
{
    // The button's effect is chosen by the panel from the sender, so the callback is dropped.
    if (_gameMessageSent.HandlerCount() == 0)
    {
        // Nothing is queued, so a listener that subscribes later does not get this message.
        return;
    }
    GameMessage message;
    message.Caption = caption;
    message.Text = text;
    message.ButtonText = buttonText;
    message.MessageSender = sender;
    _gameMessageSent.Raise(message);
}

void GameMessages::SendTranslated(std::string_view captionKey, std::string_view textKey,
                                  std::string_view buttonKey, GameMessageSender sender)
{
    // The three lookups run before SendGameMessage checks for listeners, so they happen even when
    // the message is then dropped.
    SendGameMessage(_localisation.GetTranslation(captionKey), _localisation.GetTranslation(textKey),
                    _localisation.GetTranslation(buttonKey), sender);
}

void GameMessages::SendNoCoinsMessage()
{
    SendTranslated(NoCoinsCaptionKey, NoCoinsTextKey, NoCoinsButtonTextKey, GameMessageSender::Coins);
}

void GameMessages::SendNoSpaceOnGridGameMessage()
{
    SendTranslated(NotEnoughSpaceCaptionKey, NotEnoughSpaceTextKey, NotEnoughSpaceButtonTextKey,
                   GameMessageSender::Grid);
}

void GameMessages::SendPotIsExistsGameMessage()
{
    SendTranslated(PotExistsMessageCaptionKey, PotExistsMessageTextKey, PotExistsMessageButtonTextKey,
                   GameMessageSender::Pot);
}

void GameMessages::SendNoGemsGameMessage()
{
    SendTranslated(NotEnoughGemsCaptionKey, NotEnoughGemsTextKey, NotEnoughGemsButtonTextKey,
                   GameMessageSender::Gems);
}

void GameMessages::SendWaitForTaskGameMessage()
{
    SendTranslated(WaitForTaskCaptionKey, WaitForTaskTextKey, WaitForTaskButtonTextKey, GameMessageSender::XP);
}

void GameMessages::RemoveMessage(GameMessageSender sender)
{
    // No record of sent messages is kept, so listeners must accept a removal that matches nothing
    // they show.
    _gameMessageRemoved.Raise(sender);
}

} // namespace Hearthly::Merge
