/*
 * Implements IFeedingSystem around a set of character models it owns, with four events that report
 * feedings, waiting rewards, changes and taken rewards. The accessors return references to its own
 * members, so whoever keeps the list or an event must not outlive this object. One model at a time
 * can be the active one; it is set from outside and starts as null.
 */
#pragma once

#include "FeedingSystem/CharacterModel.h"
#include "FeedingSystem/IFeedingSystem.h"
#include "Platform/Event.h"

#include <memory>
#include <vector>

namespace Hearthly::Platform
{
class ILog;
class IRandom;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class CharactersConfig;
}

namespace Hearthly::Merge
{

class Grid;
class IAnalytics;
class IGameMessages;

class CharactersFeedingSystem final : public IFeedingSystem
{
public:
    CharactersFeedingSystem(const Config::CharactersConfig& charactersConfig,
                            const GridItemsAppearance::IGridItemsAppearance& gridAppearance, IAnalytics& analytics,
                            Grid& grid, IGameMessages& gameMessages, Platform::Scheduler& scheduler,
                            Platform::IRandom& random, Platform::ILog& log);
    ~CharactersFeedingSystem() override;
    CharactersFeedingSystem(const CharactersFeedingSystem&) = delete;
    CharactersFeedingSystem& operator=(const CharactersFeedingSystem&) = delete;

    const std::vector<CharacterModel*>& Characters() const override { return _characterList; }
    Platform::Event<ItemId, ItemId, int32_t>& CharacterFed() override { return _characterFed; }
    Platform::Event<ItemId, ItemId, int32_t>& BecameReadyToGiveRewards() override { return _becameReady; }
    Platform::Event<>& Changed() override { return _changed; }
    Platform::Event<CharacterModel&>& RewardsTaken() override { return _rewardsTaken; }

    bool TakeRewards() override;
    void FeedCharacter(ItemId characterItemId, ItemId foodId, int32_t foodCount) override;
    void SendReadyToTakeRewardsEvent(ItemId characterItemId, ItemId foodId, int32_t foodCount) override;
    CharacterModel* GetModel(ItemId itemId) const override;
    // Stores the pointer without owning it or checking it against the list; null leaves no
    // character active.
    void SetActiveCharacter(CharacterModel* model) override { _currentModel = model; }
    CharacterModel* ActiveCharacter() const override { return _currentModel; }
    void SetCharacters(const std::vector<CharacterRecord>& saved) override;
    void RestoreCharacters(std::vector<CharacterRecord> saved, const Platform::LocalDateTime& now) override;
    void StartCycles() override;

private:
    // Owns the models. Each sits behind its own allocation, so a raw pointer to it stays valid
    // when this vector grows.
    std::vector<std::unique_ptr<CharacterModel>> _characters;
    // A separate vector of plain pointers, because Characters returns a reference to exactly this
    // type and cannot build one from the owning list.
    std::vector<CharacterModel*> _characterList;
    Platform::Event<ItemId, ItemId, int32_t> _characterFed;
    Platform::Event<ItemId, ItemId, int32_t> _becameReady;
    Platform::Event<> _changed;
    Platform::Event<CharacterModel&> _rewardsTaken;
    IAnalytics& _analytics;
    CharacterModel* _currentModel = nullptr;
    Grid& _grid;
    IGameMessages& _gameMessages;
    Platform::ILog& _log;
    // Declared last and therefore destroyed first, while the models and events above still exist.
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge
