#pragma once

#include "Core/GameMessageSender.h"
#include "GameMessageSystem/GameMessage.h"
#include "Platform/Event.h"
#include "UI/ControlledPanel.h"

#include <optional>

namespace Hearthly::Merge
{
class ICookingSystem;
class IGameMessages;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Config
{
class IGameMessagesConfig;
}

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;

// The one panel that shows game messages: the sender's icon, caption, text and one button that
// leads to the sender's remedy. A new message replaces the one on screen; withdrawing the
// sender's message hides it. Hiding it leaves the board selection alone.
class GameMessagesPanel final : public ControlledPanel
{
  public:
    static constexpr const char* PanelName = "panel.message";
    static constexpr const char* ButtonName = "message.button";
    // The button's text when it opens the storage.
    static constexpr const char* OpenStorageKey = "Game Messages/GameMessage_OpenStorage_ButtonText";
    static constexpr float PanelHeight = 230;

    GameMessagesPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                      IGameMessages& gameMessages, const Config::IGameMessagesConfig& messagesConfig);
    ~GameMessagesPanel() override;

    // Also subscribes to the messages; a message sent before is not shown.
    void Start() override;

    // The pot message's remedy selects the pot (none without cooking).
    void SetCooking(ICookingSystem* cooking) { _cooking = cooking; }
    // Performs the remedy of the shown message's sender, then hides.
    void ButtonClicked();

    // The message last shown, while there is one.
    const std::optional<GameMessage>& LastMessage() const { return _message; }
    const std::string& IconSprite() const;
    const std::string& CaptionText() const;
    const std::string& BodyText() const;
    const std::string& ButtonLabel() const;

  protected:
    bool ClearsSelectionOnHide() const override { return false; }

  private:
    void GameMessageSent(const GameMessage& message);
    void GameMessageRemoved(GameMessageSender sender);

    IGameMessages& _gameMessages;
    const Config::IGameMessagesConfig& _messagesConfig;
    Image* _icon;
    Label* _caption;
    Label* _text;
    Button* _button;
    std::optional<GameMessage> _message;
    std::optional<GameMessageSender> _lastSender;
    ICookingSystem* _cooking = nullptr;
    Platform::Subscriptions _messageSubscriptions;
};

} // namespace Hearthly::Merge::Ui
