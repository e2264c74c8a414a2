#pragma once

#include "Core/ItemId.h"
#include "Platform/Event.h"
#include "UI/Widgets/Panel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class ISpritesConfig;
}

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

// The merge chain of an item: the kind's name and up to five steps of its chain, each with its
// picture and its place in the chain. Lives inside the item panel, over its details.
class MergeChainPanel final : public Panel
{
  public:
    static constexpr size_t SlotsCount = 5;
    static constexpr const char* ViewName = "panel.chain";
    static constexpr const char* CloseName = "chain.close";

    MergeChainPanel(const Platform::ILocalisation& localisation, const ISpritesConfig& sprites,
                     const Config::IItemsInfoConfig& itemsInfo, Config::IMergeChainConfig& mergeChains);

    // Fills the view for the kind and level; shows it.
    void Init(ItemId itemId, int32_t level);
    // The close button: hides the view.
    void ButtonClicked();

    struct SlotView
    {
        bool Visible = false;
        std::string Sprite;
        std::string LevelText;
    };
    SlotView Slot(size_t index) const;
    const std::string& NameText() const;

  private:
    const Platform::ILocalisation& _localisation;
    const ISpritesConfig& _sprites;
    const Config::IItemsInfoConfig& _itemsInfo;
    Config::IMergeChainConfig& _mergeChains;
    Label* _name;
    Button* _close;
    std::array<Widget*, SlotsCount> _slots{};
    std::array<Image*, SlotsCount> _pictures{};
    std::array<Label*, SlotsCount> _levels{};
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
