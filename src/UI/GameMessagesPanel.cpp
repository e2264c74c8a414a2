/*
 * Shows one game message at a time and turns its button into a shortcut to whatever cures the
 * sender's problem. After Start, a sent message fills the widgets and opens the panel, and a
 * removal closes it if it comes from the same sender. _lastSender links these steps: it is set by
 * each message, compared on removal and used by the button to choose the remedy. It stays set
 * after the panel hides.
 */
#include "UI/GameMessagesPanel.h"

#include "Config/IGameMessagesConfig.h"
#include "CookingSystem/ICookingSystem.h"
#include "Core/BankItemType.h"
#include "GameMessageSystem/IGameMessages.h"
#include "UI/UiController.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"
#include "Platform/ILocalisation.h"

namespace Hearthly::Merge::Ui
{

GameMessagesPanel::GameMessagesPanel(Platform::Tweener& tweener, UiController& uiController,
                                     ISelectionManager& selection, IGameMessages& gameMessages,
                                     const Config::IGameMessagesConfig& messagesConfig)
    : ControlledPanel(PanelName, tweener, uiController, selection, PanelHeight), _gameMessages(gameMessages),
      _messagesConfig(messagesConfig)
{
    auto& disc = Add<Panel>("message.iconback", UiStyle::IconDisc);
    disc.Place(Anchor::TopLeft, {22, 26}, {112, 112});
    // Half of the 112 side, which makes the square a circle.
    disc.CornerRadius = 56;
    _icon = &disc.Add<Image>("message.icon");
    _icon->Stretch(12, 12, 12, 12);

    _caption = &Add<Label>("message.caption");
    _caption->SetAnchors({0, 0}, {1, 0});
    // The texts start at 150, clear of the disc, whose right edge is at 22 + 112 = 134.
    _caption->SetOffsets({150, 22}, {-22, 58});
    _caption->FontSize = UiStyle::CaptionSize;
    _caption->Bold = true;
    _caption->Colour = UiStyle::Ink;
    _caption->Align = Platform::TextAlign::Left;

    _text = &Add<Label>("message.text");
    _text->SetAnchors({0, 0}, {1, 0});
    _text->SetOffsets({150, 62}, {-22, 150});
    _text->FontSize = UiStyle::BodySize;
    _text->Colour = UiStyle::SoftInk;
    _text->Align = Platform::TextAlign::Left;
    _text->VAlign = Platform::VerticalAlign::Top;
    _text->Wrap = true;

    _button = &Add<Button>(ButtonName);
    _button->Place(Anchor::BottomRight, {-22, -19}, {200, 60});
    _button->Normal = UiStyle::Green;
    _button->PressedColour = UiStyle::GreenPressed;
    _button->CornerRadius = 30;
    _button->FontSize = UiStyle::ButtonSize;
    _controlEvents += _button->Clicked.Subscribe([this] { ButtonClicked(); });
}

GameMessagesPanel::~GameMessagesPanel() = default;

void GameMessagesPanel::Start()
{
    ControlledPanel::Start();
    // Clearing first keeps a repeated Start from handling each message twice.
    _messageSubscriptions.Clear();
    _messageSubscriptions += _gameMessages.GameMessageSent().Subscribe([this](const GameMessage& message)
                                                                       { GameMessageSent(message); });
    _messageSubscriptions += _gameMessages.GameMessageRemoved().Subscribe([this](GameMessageSender sender)
                                                                          { GameMessageRemoved(sender); });
}

void GameMessagesPanel::GameMessageSent(const GameMessage& message)
{
    // The panel keeps its own copy, so LastMessage does not depend on the sender's object living
    // on.
    _message = message;
    _lastSender = message.MessageSender;
    _caption->Text = message.Caption;
    _text->Text = message.Text;
    // The message's own text goes in first, because the storage case below may overwrite it.
    _button->Text = message.ButtonText;
    // The button says what it does: to the storage only while its button shows.
    if ((message.MessageSender == GameMessageSender::Grid || message.MessageSender == GameMessageSender::Storage) &&
        _uiController.IsStorageShown())
    {
        _button->Text = _uiController.Texts().GetTranslation(OpenStorageKey);
    }
    // A sender without an icon keeps the previous one.
    if (const Config::MessageConfig* config = _messagesConfig.GetConfigFor(message.MessageSender))
    {
        _icon->Sprite = config->Sprite;
    }
    Show();
}

void GameMessagesPanel::GameMessageRemoved(GameMessageSender sender)
{
    // With one panel for all senders, a late removal must not close a newer message. If a Gems
    // message is replaced by a Coins one, removing Gems does nothing and removing Coins hides the
    // panel.
    if (_lastSender.has_value() && *_lastSender == sender)
    {
        Hide();
    }
}

void GameMessagesPanel::ButtonClicked()
{
    if (_lastSender.has_value())
    {
        switch (*_lastSender)
        {
        case GameMessageSender::Pot:
            // Windows close before the pot is selected. Without a cooking system the click still
            // closes them.
            _uiController.HideAllWindows();
            if (_cooking != nullptr)
            {
                _cooking->SelectPot();
            }
            break;
        // A full board and a full storage share one remedy, just as they share the button text in
        // GameMessageSent.
        case GameMessageSender::Grid:
        case GameMessageSender::Storage:
            _uiController.ShowStorage();
            break;
        case GameMessageSender::Gems:
            _uiController.ShowBank(BankItemType::Gems);
            break;
        case GameMessageSender::Coins:
            _uiController.ShowBank(BankItemType::Coins);
            break;
        case GameMessageSender::Energy:
            _uiController.ShowBank(BankItemType::Energy);
            break;
        // Senders with no case here have no remedy; for them the button just dismisses the
        // message.
        default:
            break;
        }
    }
    // Reached on every path, so a click closes the panel whatever the sender was.
    Hide();
}

const std::string& GameMessagesPanel::IconSprite() const
{
    return _icon->Sprite;
}

const std::string& GameMessagesPanel::CaptionText() const
{
    return _caption->Text;
}

const std::string& GameMessagesPanel::BodyText() const
{
    return _text->Text;
}

const std::string& GameMessagesPanel::ButtonLabel() const
{
    return _button->Text;
}

} // namespace Hearthly::Merge::Ui
