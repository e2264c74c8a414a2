#pragma once

#include "Platform/Event.h"

#include <nlohmann/json.hpp>

namespace Hearthly::Platform
{
class IKeyValueStore;
class ILocalisation;
class ILog;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class GameModelFactories;
class Grid;
class IGameMessages;
class IPlayerInfo;
class ISpritesConfig;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Config
{
class ContentPack;
}

namespace Hearthly::Merge::Ui
{
class AdScreen;
class BankWindow;
class RetentionWindow;
class TakeBonusesWindow;
class TestStoreDialog;
class UiController;
} // namespace Hearthly::Merge::Ui

namespace Hearthly::Merge::App
{

class BankServices;

// The bank's windows in the interface scene: the bank, the test store's dialog, the advertisement,
// the take-bonuses window and the retention gift. Lives with the interface scene; its widgets belong
// to the interface's canvas.
class BankInterface
{
  public:
    struct Services
    {
        Ui::UiController& Ui;
        BankServices& Bank;
        Platform::Tweener& Tweens;
        Platform::ILog& Log;
        const Platform::ILocalisation& Texts;
        const ISpritesConfig& Sprites;
        const Config::ContentPack& Pack;
        Platform::IKeyValueStore& Store;
        IPlayerInfo& PlayerInfo;
        IGameMessages& GameMessages;
        Grid& Board;
        GameModelFactories& Factories;
    };

    explicit BankInterface(Services services);
    ~BankInterface();
    BankInterface(const BankInterface&) = delete;
    BankInterface& operator=(const BankInterface&) = delete;

    // Starts the store (through the bank) and offers the retention gift where it is due.
    void Start();
    // Every frame: the bank's prices and advertisement buttons.
    void Update();

    Ui::BankWindow& Bank() { return *_bank; }
    Ui::TakeBonusesWindow& TakeBonuses() { return *_bonuses; }

    // Adds the bank's part of the dump: dump["ui"]["bank"...] and dump["records"][...].
    void AddToDump(nlohmann::ordered_json& dump) const;

  private:
    Services _s;
    Ui::BankWindow* _bank;
    Ui::TestStoreDialog* _storeDialog;
    Ui::AdScreen* _adScreen;
    Platform::Subscriptions _subscriptions;
    Ui::TakeBonusesWindow* _bonuses;
    Ui::RetentionWindow* _retention;
};

} // namespace Hearthly::Merge::App
