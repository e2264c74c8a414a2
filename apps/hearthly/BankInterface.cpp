/*
 * Builds the bank's windows on the interface canvas, connects them to the bank's services and
 * describes them for the JSON dump. The constructor adds the widgets in an order that matters for
 * what covers what, then makes the windows known to the interface controller. After that, Start
 * and Update are passed on to the windows that need them. The canvas owns the widgets, so the
 * pointers kept here are valid only as long as it keeps them.
 */
#include "BankInterface.h"

#include "BankServices.h"
#include "BonusManager/BonusesJson.h"
#include "Config/ContentPack.h"
#include "GameModel/GameModelFactories.h"
#include "UI/AdScreen.h"
#include "UI/BankWindow.h"
#include "UI/BankWindowItem.h"
#include "UI/GameMessagesPanel.h"
#include "UI/RetentionWindow.h"
#include "UI/TakeBonusesWindow.h"
#include "UI/TestStoreDialog.h"
#include "UI/UiController.h"
#include "UI/Widgets/UiCanvas.h"

namespace Hearthly::Merge::App
{

namespace
{
// Gems leave the switch and share the final return, so a value outside the enumeration also gets a
// name.
const char* PageName(BankItemType type)
{
    switch (type)
    {
    case BankItemType::Coins: return "Coins";
    case BankItemType::Energy: return "Energy";
    case BankItemType::Gems: break;
    }
    return "Gems";
}
} // namespace

// The services are copied as a set of references, so the objects behind them must outlive this
// one.
BankInterface::BankInterface(Services s) : _s(s)
{
    Ui::UiCanvas& canvas = _s.Ui.Canvas();
    _bank = &canvas.Add<Ui::BankWindow>(Ui::BankWindow::Services{_s.Tweens, _s.Log, _s.Texts, _s.Sprites, _s.Pack.Bank,
                                                                  _s.Bank.Purchases(), _s.Bank.Ads(), _s.PlayerInfo,
                                                                  _s.GameMessages, &_s.Pack.Values});
    _bonuses = &canvas.Add<Ui::TakeBonusesWindow>(Ui::TakeBonusesWindow::Services{
        _s.Tweens, _s.Texts, _s.Sprites, _s.Ui, _s.Board, _s.Factories.CellItems, _s.GameMessages, _s.Bank.Bonuses(),
        _s.Bank.Purchases()});
    _retention = &canvas.Add<Ui::RetentionWindow>(_s.Tweens, _s.Texts, _s.PlayerInfo, _s.Store, _s.Bank.Versions(),
                                                  _s.Bank.Committer());
    // The store's dialog and the advertisement are the platform's: over everything of the game.
    _storeDialog = &canvas.Add<Ui::TestStoreDialog>(_s.Tweens, _s.Bank.Store(), _s.Texts);
    _adScreen = &canvas.Add<Ui::AdScreen>(_s.Tweens, _s.Bank.AdScreen(), _s.Texts);
    // The advertisement shows what its market pays: a coins pack's coin, an energy pack's bolt.
    _subscriptions += _bank->AdRequested.Subscribe([this](const Config::BankItem& pack)
                                                   { _adScreen->SetRewardPicture(pack.Sprite); });
    // A refusal sent from a window (no gems for a pack, no room for the gifts) must be seen over it.
    Ui::GameMessagesPanel& messages = _s.Ui.Messages();
    // Taking the messages panel out and adding it again makes it the last child, after the windows
    // created above.
    canvas.AddChild(canvas.RemoveChild(messages));

    // The controller is given a plain pointer, which the destructor takes back.
    _s.Ui.SetBankWindow(_bank);
    _s.Ui.RegisterWindow(*_bonuses);
    _s.Ui.RegisterWindow(*_retention);
}

// Clears the controller's pointer to the bank window, so the controller must still exist at this
// point. The widgets are not deleted here.
BankInterface::~BankInterface()
{
    _s.Ui.SetBankWindow(nullptr);
}

void BankInterface::Start()
{
    _bank->Start();
    _retention->Start();
}

void BankInterface::Update()
{
    _bank->Update();
}

void BankInterface::AddToDump(nlohmann::ordered_json& dump) const
{
    // Indexing creates a null entry when "ui" is missing. The object test then skips the windows,
    // while the records below are still added.
    nlohmann::ordered_json& ui = dump["ui"];
    if (ui.is_object())
    {
        // Stays null while the bank is closed, so the key is there either way and a reader can
        // tell closed from open without items.
        nlohmann::ordered_json bank = nullptr;
        if (_bank->IsOpen())
        {
            bank = nlohmann::ordered_json::object();
            bank["page"] = PageName(_bank->Page());
            bank["caption"] = _bank->CaptionText();
            auto items = nlohmann::ordered_json::array();
            for (const Ui::BankWindowItem* item : _bank->ShownItems())
            {
                nlohmann::ordered_json entry;
                entry["amount"] = item->AmountText();
                entry["price"] = item->PriceText();
                entry["buyEnabled"] = item->IsBuyEnabled();
                entry["gifts"] = item->GiftTexts();
                if (item->IsAdShown())
                {
                    entry["ad"] = item->AdText();
                    entry["adEnabled"] = item->IsAdEnabled();
                }
                else
                {
                    // Written even without an advertisement, so that each item has the same keys.
                    entry["ad"] = nullptr;
                    entry["adEnabled"] = false;
                }
                items.push_back(std::move(entry));
            }
            bank["items"] = std::move(items);
        }
        ui["bank"] = std::move(bank);
        // Both branches are wrapped as JSON because the conditional needs one common type: the
        // text when open, null when closed.
        ui["store"] = _storeDialog->IsOpen() ? nlohmann::ordered_json(_storeDialog->QuestionText())
                                             : nlohmann::ordered_json(nullptr);
        ui["ad"] = _adScreen->IsOpen() ? nlohmann::ordered_json(_adScreen->CountdownText())
                                       : nlohmann::ordered_json(nullptr);
        ui["adPicture"] = _adScreen->IsOpen() ? nlohmann::ordered_json(_adScreen->RewardPicture())
                                              : nlohmann::ordered_json(nullptr);
        ui["bonuses"] = _bonuses->IsOpen() ? nlohmann::ordered_json(_bonuses->GiftSprites())
                                           : nlohmann::ordered_json(nullptr);
        ui["retention"] = _retention->IsOpen();
        ui["storeReady"] = _s.Bank.Store().IsReady();
    }
    // Unlike "ui", a missing or unsuitable "records" entry is replaced by an empty object.
    nlohmann::ordered_json& records = dump["records"];
    if (!records.is_object())
    {
        records = nlohmann::ordered_json::object();
    }
    const nlohmann::ordered_json bankRecords = _s.Bank.DescribeRecords();
    for (auto it = bankRecords.begin(); it != bankRecords.end(); ++it)
    {
        // Merged key by key: records already there stay, except that the bank's value wins where
        // the names are equal.
        records[it.key()] = it.value();
    }
}

} // namespace Hearthly::Merge::App
