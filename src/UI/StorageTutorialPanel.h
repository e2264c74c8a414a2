#pragma once

#include "Core/ItemId.h"
#include "UI/ControlledPanel.h"

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class ISpritesConfig;
}

namespace Hearthly::Merge::Ui
{

class Image;
class Label;

// The tutorial's small panel about moving an item to the storage and back: the character who asks,
// the item and the storage icon, source before target. Only the tutorial shows it; hiding it leaves
// the board selection alone.
class StorageTutorialPanel final : public ControlledPanel
{
  public:
    static constexpr const char* PanelName = "panel.storagetutorial";
    static constexpr float PanelHeight = 200;

    StorageTutorialPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                         const Platform::ILocalisation& texts, const ISpritesConfig& sprites);

    void ShowMoveToStorage(ItemId characterId, ItemId itemId);
    void ShowMoveFromStorage(ItemId characterId, ItemId itemId);

    const std::string& SourceSprite() const;
    const std::string& TargetSprite() const;
    const std::string& Text() const;

  protected:
    bool ClearsSelectionOnHide() const override { return false; }

  private:
    void ShowMove(ItemId characterId, const std::string& source, const std::string& target, std::string_view textKey);

    const Platform::ILocalisation& _texts;
    const ISpritesConfig& _sprites;
    Image* _portrait;
    Image* _source;
    Image* _target;
    Label* _text;
};

} // namespace Hearthly::Merge::Ui
