#pragma once

#include "Platform/AsyncScope.h"
#include "UI/IBankWindow.h"
#include "UI/Widgets/Window.h"

#include <array>
#include <vector>

namespace Hearthly::Platform
{
class ILocalisation;
class ILog;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class IGameMessages;
class IPlayerInfo;
class IPurchaser;
class ISpritesConfig;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Config
{
class IValuesConfig;
class IBankConfig;
struct BankItem;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge::Ads
{
class IAdsSystem;
}

namespace Hearthly::Merge::Ui
{

class BankWindowItem;
class Button;
class Label;

// The bank: three pages of packs (gems, coins, energy). Gem packs are bought in the store; coin and
// energy packs for gems or, where allowed, for a watched advertisement. A watched advertisement
// grants the pack whose button was pressed, whatever the window shows by the time it ends.
class BankWindow final : public Window, public IBankWindow
{
  public:
    static constexpr const char* WindowName = "bank";
    static constexpr size_t MaxItems = 4;

    struct Services
    {
        Platform::Tweener& Tweens;
        Platform::ILog& Log;
        const Platform::ILocalisation& Texts;
        const ISpritesConfig& Sprites;
        const Config::IBankConfig& Bank;
        IPurchaser& Purchaser;
        Ads::IAdsSystem& Ads;
        IPlayerInfo& PlayerInfo;
        IGameMessages& GameMessages;
        // May be null: coin and energy packs then show no amount.
        const Config::IValuesConfig* Values = nullptr;
    };

    explicit BankWindow(Services services);
    ~BankWindow() override;

    // Asks the purchaser to start the store.
    void Start();
    // The per-frame refresh of prices and advertisement buttons.
    void Update();

    // --- IBankWindow ---
    void Init(BankItemType bankItemType) override;
    bool IsOpen() const override { return Window::IsOpen(); }
    void Show() override;
    void Hide() override;
    // A pack's advertisement is about to play (the screen shows what it pays).
    Platform::Event<const Config::BankItem&> AdRequested;
    Platform::Event<>& Opened() override { return Window::Opened(); }
    Platform::Event<>& Closed() override { return Window::Closed(); }

    BankItemType Page() const { return _page; }
    const std::string& CaptionText() const;
    // The items the page shows, in order.
    std::vector<const BankWindowItem*> ShownItems() const;

    void BuyButtonClicked(const Config::BankItem& pack);
    void AdsButtonClicked(const Config::BankItem& pack);

  private:
    void Fill();
    Platform::Task<void> WatchAdFor(const Config::BankItem* pack);

    Services _s;
    BankItemType _page = BankItemType::Gems;
    Label* _caption;
    std::array<Button*, 3> _tabs{};
    std::array<BankWindowItem*, MaxItems> _items{};
    Platform::AsyncScope _scope;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
