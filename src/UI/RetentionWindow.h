#pragma once

#include "UI/Widgets/Window.h"

#include <string_view>

namespace Hearthly::Platform
{
class IKeyValueStore;
class ILocalisation;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class IPlayerInfo;
class IPurchaseCommitter;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class IPreviousInstalledVersions;

// The one-time gift of 2,500 gems to a player whose device holds an earlier version's saves. A fresh
// install never sees it. The key and the gems are committed together, so the gift is granted once;
// the button always closes the window.
class RetentionWindow final : public Window
{
  public:
    static constexpr const char* WindowName = "retention";
    static constexpr std::string_view Key = "RetentionBonus _1.07";
    static constexpr int32_t Gems = 2500;

    RetentionWindow(Platform::Tweener& tweener, const Platform::ILocalisation& texts, IPlayerInfo& playerInfo,
                    Platform::IKeyValueStore& store, const IPreviousInstalledVersions& versions,
                    IPurchaseCommitter& committer);

    // Decides once, at start, whether the gift is offered.
    void Start();
    void ButtonClicked();

  private:
    IPlayerInfo& _playerInfo;
    Platform::IKeyValueStore& _store;
    const IPreviousInstalledVersions& _versions;
    IPurchaseCommitter& _committer;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
