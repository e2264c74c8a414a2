/*
 * Owns one model per configured character and turns a feeding into rewards that can be taken once.
 * A model's Fed event leads to FeedCharacter, which marks the rewards as waiting, remembers the
 * model and tells the listeners; TakeRewards later releases them for that remembered model if the
 * grid has room. Saved records are put back by their position in the character list, after the
 * countdown has been adjusted for the time away.
 */
#include "FeedingSystem/CharactersFeedingSystem.h"

#include "Analytics/IAnalytics.h"
#include "Buildings/TimeAway.h"
#include "Config/CharactersConfig.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/Grid.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"

namespace Hearthly::Merge
{

CharactersFeedingSystem::CharactersFeedingSystem(const Config::CharactersConfig& charactersConfig,
                                                 const GridItemsAppearance::IGridItemsAppearance& gridAppearance,
                                                 IAnalytics& analytics, Grid& grid, IGameMessages& gameMessages,
                                                 Platform::Scheduler& scheduler, Platform::IRandom& random,
                                                 Platform::ILog& log)
    : _analytics(analytics), _grid(grid), _gameMessages(gameMessages), _log(log)
{
    for (const auto& config : charactersConfig.Characters)
    {
        auto model = std::make_unique<CharacterModel>(config, gridAppearance, scheduler, random, log);
        CharacterModel* raw = model.get();
        // The handler captures this, so the system must stay at one address while the subscription
        // lives.
        _subscriptions += raw->Fed().Subscribe([this](CharacterModel& fed) {
            if (fed.CurrentDish().has_value())
            {
                FeedCharacter(fed.CharacterId(), fed.CurrentDish()->ItemId, fed.CurrentDish()->Count);
            }
            else
            {
                _log.Error(Platform::Format("Character {0} was fed without a dish", ItemIdToName(fed.CharacterId())));
            }
        });
        _subscriptions += raw->Changed().Subscribe([this] { _changed.Raise(); });
        // _characterList borrows what _characters owns; the model's heap address stays the same
        // when the unique_ptr is moved below.
        _characterList.push_back(raw);
        _characters.push_back(std::move(model));
    }
}

CharactersFeedingSystem::~CharactersFeedingSystem()
{
    for (auto& model : _characters)
    {
        // Stops the cycles while the rest of the system still exists, since members are destroyed
        // only after this body.
        model->Dispose();
    }
}

CharacterModel* CharactersFeedingSystem::GetModel(ItemId itemId) const
{
    for (auto* model : _characterList)
    {
        if (model->CharacterId() == itemId)
        {
            return model;
        }
    }
    return nullptr;
}

void CharactersFeedingSystem::FeedCharacter(ItemId characterItemId, ItemId foodId, int32_t foodCount)
{
    CharacterModel* model = GetModel(characterItemId);
    if (model == nullptr)
    {
        _log.Error(Platform::Format("Can not find config for {0}", ItemIdToName(characterItemId)));
        return;
    }
    // TakeRewards has no character argument; it works on the one fed last.
    _currentModel = model;
    // Marked before the events, so that a listener calling TakeRewards at once is not refused
    // because of an earlier payout.
    model->SetIsRewardsTaken(false);
    _characterFed.Raise(characterItemId, foodId, foodCount);
    _becameReady.Raise(characterItemId, foodId, foodCount);
    _analytics.Send("Monetization", "Feeding", "Feed character");
    _changed.Raise();
}

void CharactersFeedingSystem::SendReadyToTakeRewardsEvent(ItemId characterItemId, ItemId foodId, int32_t foodCount)
{
    // Raises the ready event alone: the rewards flag, the remembered model and analytics are left
    // as they are.
    _becameReady.Raise(characterItemId, foodId, foodCount);
}

bool CharactersFeedingSystem::TakeRewards()
{
    CharacterModel* model = _currentModel;
    // Once per feeding, and only for a character that was fed a dish.
    if (model == nullptr || model->IsRewardsTaken() || !model->CurrentDish().has_value())
    {
        return false;
    }
    // Each unit of a reward is counted as one cell, and negative counts add nothing: 2, -1 and 3
    // need 5 cells, so 4 free ones are too few. The 64-bit sum keeps several large counts from
    // overflowing.
    int64_t count = 0;
    for (const auto& reward : model->CurrentDish()->Rewards)
    {
        count += std::max(0, reward.Count);
    }
    if (_grid.FreeCellsCount() < count)
    {
        _gameMessages.SendNoSpaceOnGridGameMessage();
        // The flag is untouched, so the same rewards can be asked for again once there is space.
        return false;
    }
    // Set before the event, so that a listener calling back into TakeRewards cannot take the
    // rewards twice. This method places no items itself; it only announces the model whose rewards
    // are due.
    model->SetIsRewardsTaken(true);
    _rewardsTaken.Raise(*model);
    _changed.Raise();
    return true;
}

void CharactersFeedingSystem::SetCharacters(const std::vector<CharacterRecord>& saved)
{
    // Matched by index, not by character id, so the saved order must be that of the configuration.
    // Extra records are ignored, and characters without a record keep their state.
    for (size_t i = 0; i < saved.size() && i < _characterList.size(); ++i)
    {
        CharacterModel& model = *_characterList[i];
        model.SetTimeToStarve(saved[i]._currentTimeToStarve);
        // A dish the character does not list is logged by SetDish and skipped.
        const bool hasDish = saved[i].CurrentDish.has_value() && model.SetDish(*saved[i].CurrentDish);
        if (!hasDish)
        {
            model.ClearDish();
        }
        // Hunger and rewards still waiting belong to the dish; without one there is neither.
        model.SetIsHungry(hasDish && saved[i].IsHungry);
        model.SetIsRewardsTaken(!hasDish || saved[i].IsRewardsTaken);
    }
}

void CharactersFeedingSystem::RestoreCharacters(std::vector<CharacterRecord> saved, const Platform::LocalDateTime& now)
{
    // saved is this method's own copy, so the caller's records keep the countdown they were stored
    // with.
    for (auto& record : saved)
    {
        record._currentTimeToStarve =
            TimeAway::Subtract(record._currentTimeToStarve, TimeAway::Seconds(record.SaveTime, now));
    }
    SetCharacters(saved);
}

void CharactersFeedingSystem::StartCycles()
{
    for (auto* model : _characterList)
    {
        // StartCycle ignores a model that is already running, so a second call adds no second
        // loop.
        model->StartCycle();
    }
}

} // namespace Hearthly::Merge
