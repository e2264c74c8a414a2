#pragma once

#include "GameController/AbstractItemView.h"

namespace Hearthly::Merge::Config
{
class IConfig;
}

namespace Hearthly::Merge
{

class ISpritesConfig;

// The static-sprite view: one picture per item, chosen from the item's attributes.
class ItemView final : public AbstractItemView
{
public:
    ItemView(ViewKind kind, const ISpritesConfig& spritesConfig, const Config::IConfig& config,
             Platform::Tweener& tweener);

    // Records the item, looks up its sprite and switches the renderer on.
    void SetView(const std::shared_ptr<ICellItem>& cellItem) override;
    const std::string& GetSprite() const override { return *_sprite; }
    // Switches the renderer off.
    void Reset() override;
    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const override;

    bool IsRendererEnabled() const { return _rendererEnabled; }

    // The sprite of an item: a workshop shows its state's sprite; otherwise the tile of its kind at
    // its mergable level (0 without one), or a storable item's collectable-resource sprite. Empty
    // for no item and when nothing is configured.
    static const std::string& SpriteOf(const ICellItem* cellItem, const ISpritesConfig& spritesConfig,
                                       const Config::IConfig& config);

private:
    const ISpritesConfig& _spritesConfig;
    const Config::IConfig& _config;
    // Points into the configuration (alive for the whole application) or at an empty name.
    const std::string* _sprite;
    bool _rendererEnabled = false;
};

} // namespace Hearthly::Merge
