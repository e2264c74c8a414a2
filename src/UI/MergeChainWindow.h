#pragma once

#include "Core/ItemId.h"
#include "Platform/Event.h"
#include "UI/Widgets/Window.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class IFindSelect;
class ISpritesConfig;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Config
{
class IItemsInfoConfig;
class IMergeChainConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;
class Panel;

// The merge chain of what a task asks for, as a window of its own: the kind's name, up to five
// steps of its chain (the asked-for step framed) and a line on how to get there. Find opens it
// when nothing on the board can help; a dish opens the recipes window instead. Closing it clears
// the find markers.
class MergeChainWindow final : public Window
{
  public:
    static constexpr const char* WindowName = "mergechain";
    static constexpr const char* CloseName = "mergechain.close";
    static constexpr size_t SlotsCount = 5;

    struct Services
    {
        const Platform::ILocalisation& Texts;
        const ISpritesConfig& Sprites;
        const Config::IItemsInfoConfig& ItemsInfo;
        Config::IMergeChainConfig& MergeChains;
        // May be null: the window then shows only when asked and clears no markers.
        IFindSelect* FindSelect = nullptr;
        // Opens the recipes window (a dish asked for); may be empty.
        std::function<void()> ShowRecipes;
    };

    MergeChainWindow(Platform::Tweener& tweener, Services services);
    ~MergeChainWindow() override;

    // Listens to the find service: an asked-for item with no marker on the board shows its chain.
    void Start();
    // Fills the window for the kind and level and shows it.
    void ShowChain(ItemId itemId, int32_t level);
    void Hide() override;

    struct SlotView
    {
        bool Visible = false;
        std::string Sprite;
        std::string LevelText;
        bool Asked = false;
    };
    SlotView Slot(size_t index) const;
    const std::string& NameText() const;
    ItemId ShownItem() const { return _item; }
    int32_t ShownLevel() const { return _level; }

  private:
    void FindSelect_ItemsSelected(ItemId itemId, int32_t level);

    Services _s;
    Label* _name;
    Label* _hint;
    Button* _close;
    std::array<Panel*, SlotsCount> _slots{};
    std::array<Image*, SlotsCount> _pictures{};
    std::array<Label*, SlotsCount> _levels{};
    std::array<bool, SlotsCount> _asked{};
    ItemId _item = ItemId::Log;
    int32_t _level = 0;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
