/*
 * Declares the message sender that joins translation keys to the two events listeners subscribe
 * to. The keys are grouped in threes, and the ready-made methods each use one group together with
 * a fixed sender. Apart from the events and the localisation reference the class holds no state,
 * so it cannot tell which message is on screen.
 */
#pragma once

#include "GameMessageSystem/IGameMessages.h"

#include <string_view>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{

class GameMessages final : public IGameMessages
{
public:
    // No ready-made method covers the full-storage and no-energy groups; a caller that needs them
    // translates the keys itself and uses SendGameMessage.
    static constexpr std::string_view FullStorageCaptionKey = "Game Messages/GameMessage_FullStorage_Caption";
    static constexpr std::string_view FullStorageTextKey = "Game Messages/GameMessage_FullStorage_Text";
    static constexpr std::string_view FullStorageButtonTextKey = "Game Messages/GameMessage_FullStorage_ButtonText";
    static constexpr std::string_view NoEnergyCaptionKey = "Game Messages/GameMessage_NoEnergy_Caption";
    static constexpr std::string_view NoEnergyTextKey = "Game Messages/GameMessage_NoEnergy_Text";
    static constexpr std::string_view NoEnergyButtonTextKey = "Game Messages/GameMessage_NoEnergy_ButtonText";
    static constexpr std::string_view NoCoinsCaptionKey = "Game Messages/GameMessage_NoCoins_Caption";
    static constexpr std::string_view NoCoinsTextKey = "Game Messages/GameMessage_NoCoins_Text";
    static constexpr std::string_view NoCoinsButtonTextKey = "Game Messages/GameMessage_NoCoins_ButtonText";
    // The constant's name and the key's text differ here (NotEnoughSpace against NoFreeCells), as
    // they do for the gems group, so search for both when changing a term.
    static constexpr std::string_view NotEnoughSpaceCaptionKey = "Game Messages/GameMessage_NoFreeCells_Caption";
    static constexpr std::string_view NotEnoughSpaceTextKey = "Game Messages/GameMessage_NoFreeCells_Text";
    static constexpr std::string_view NotEnoughSpaceButtonTextKey = "Game Messages/GameMessage_NoFreeCells_ButtonText";
    static constexpr std::string_view NotEnoughGemsCaptionKey = "Game Messages/GameMessage_NoGems_Caption";
    static constexpr std::string_view NotEnoughGemsTextKey = "Game Messages/GameMessage_NoGems_Text";
    static constexpr std::string_view NotEnoughGemsButtonTextKey = "Game Messages/GameMessage_NoGems_ButtonText";
    static constexpr std::string_view PotExistsMessageCaptionKey = "Game Messages/GameMessage_PotExists_Caption";
    static constexpr std::string_view PotExistsMessageTextKey = "Game Messages/GameMessage_PotExists_Text";
    static constexpr std::string_view PotExistsMessageButtonTextKey = "Game Messages/GameMessage_PotExists_ButtonText";
    static constexpr std::string_view WaitForTaskCaptionKey = "Game Messages/GameMessage_WaitForTask_Caption";
    static constexpr std::string_view WaitForTaskTextKey = "Game Messages/GameMessage_WaitForTask_Text";
    static constexpr std::string_view WaitForTaskButtonTextKey = "Game Messages/GameMessage_WaitForTask_ButtonText";

    explicit GameMessages(const Platform::ILocalisation& localisation);
    GameMessages(const GameMessages&) = delete;
    GameMessages& operator=(const GameMessages&) = delete;

    // An override does not inherit the interface's default argument. SendTranslated leaves the
    // callback out, so the default has to be repeated here.
    void SendGameMessage(const std::string& caption, const std::string& text, const std::string& buttonText,
                         GameMessageSender sender, std::function<void()> buttonCallback = {}) override;

    void SendNoCoinsMessage() override;
    void SendNoSpaceOnGridGameMessage() override;
    void SendPotIsExistsGameMessage() override;
    void SendNoGemsGameMessage() override;
    void SendWaitForTaskGameMessage() override;

    void RemoveMessage(GameMessageSender sender) override;

    // Returns a reference to the member itself, so this object must outlive whoever keeps that
    // reference.
    Platform::Event<GameMessage>& GameMessageSent() override { return _gameMessageSent; }
    Platform::Event<GameMessageSender>& GameMessageRemoved() override { return _gameMessageRemoved; }

private:
    // The key views are used only during the call, and the order is caption, text, button; all
    // three share one type, so the compiler will not catch a swap.
    void SendTranslated(std::string_view captionKey, std::string_view textKey, std::string_view buttonKey,
                        GameMessageSender sender);

    // Held by reference, so the localisation must outlive this object.
    const Platform::ILocalisation& _localisation;
    // Its handler count decides whether SendGameMessage builds a message at all.
    Platform::Event<GameMessage> _gameMessageSent;
    Platform::Event<GameMessageSender> _gameMessageRemoved;
};

} // namespace Hearthly::Merge
