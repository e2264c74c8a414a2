#pragma once

#include "GameController/ISpritesConfig.h"

#include <string>

namespace Hearthly::Merge::Config
{
class GameConfig;
class IChestsConfig;
class IConfig;
class IRemoveTypesConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{

// Answers sprite questions from the main, chest and remove-type configurations. Holds references:
// the configurations must outlive it (they live for the whole application).
class SpritesConfigAggregator final : public ISpritesConfig
{
public:
    // The occupied-cell tile comes from the game configuration (read at every call).
    SpritesConfigAggregator(const Config::GameConfig& config, const Config::IChestsConfig& chestsConfig,
                            const Config::IRemoveTypesConfig& removeTypesConfig);
    // For a main configuration that is not a GameConfig.
    SpritesConfigAggregator(const Config::IConfig& config, const Config::IChestsConfig& chestsConfig,
                            const Config::IRemoveTypesConfig& removeTypesConfig,
                            std::string occupiedCellTile);
    SpritesConfigAggregator(const SpritesConfigAggregator&) = delete;
    SpritesConfigAggregator& operator=(const SpritesConfigAggregator&) = delete;

    const std::string& GetTile(ItemId itemId, int32_t level) const override;
    const std::string& GetCharacterSprite(ItemId characterId) const override;
    int32_t GetTileLevels(ItemId itemId) const override;
    const std::string& GetOccupiedCellTile() const override { return *_occupiedCellTile; }
    const std::string& GetSpriteForRemoveType(Config::RemoveType removeType) const override;

private:
    const Config::IConfig& _config;
    const Config::IChestsConfig& _chestsConfig;
    const Config::IRemoveTypesConfig& _removeTypesConfig;
    std::string _ownOccupiedCellTile;
    // The game configuration's field, or the name given.
    const std::string* _occupiedCellTile;
};

} // namespace Hearthly::Merge
