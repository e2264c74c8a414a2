#pragma once

#include "Core/ItemId.h"
#include "FeedingSystem/CharacterRecord.h"
#include "Platform/Event.h"
#include "Platform/LocalDateTime.h"

#include <cstdint>
#include <vector>

namespace Hearthly::Merge
{

class CharacterModel;

// The hungry characters: one model per configured character, feedings turned into events for the
// views, the rewards panel and analytics, and the rewards handed out.
class IFeedingSystem
{
public:
    virtual ~IFeedingSystem() = default;

    virtual const std::vector<CharacterModel*>& Characters() const = 0;
    // (character, dish, dish count): a feeding happened; the movement part flies the dishes over.
    virtual Platform::Event<ItemId, ItemId, int32_t>& CharacterFed() = 0;
    // (character, dish, dish count): rewards of a feeding wait to be taken.
    virtual Platform::Event<ItemId, ItemId, int32_t>& BecameReadyToGiveRewards() = 0;
    // Any model changed; the save system writes "FeedingSystem" on it.
    virtual Platform::Event<>& Changed() = 0;
    // The rewards of a feeding were taken; the movement part puts them on free cells.
    virtual Platform::Event<CharacterModel&>& RewardsTaken() = 0;

    // Gives the active character's rewards, once: only for a character that was fed a dish whose
    // rewards are not taken yet. With too few free cells the full-board message is sent and the
    // rewards keep waiting. True when RewardsTaken was raised.
    virtual bool TakeRewards() = 0;
    // Records a feeding (the character panel through Feed, or a produce-with task directly). An
    // unconfigured character is logged and skipped.
    virtual void FeedCharacter(ItemId characterItemId, ItemId foodId, int32_t foodCount) = 0;
    virtual void SendReadyToTakeRewardsEvent(ItemId characterItemId, ItemId foodId, int32_t foodCount) = 0;
    // The model of that character, or nullptr.
    virtual CharacterModel* GetModel(ItemId itemId) const = 0;
    virtual void SetActiveCharacter(CharacterModel* model) = 0;
    virtual CharacterModel* ActiveCharacter() const = 0;

    // Restore, with the saved countdowns already reduced by the time away: each position present in
    // both lists takes the saved countdown and dish (a dish the character does not list is logged and
    // skipped).
    virtual void SetCharacters(const std::vector<CharacterRecord>& saved) = 0;
    // The same, reducing each saved countdown by the whole seconds from its SaveTime to now first.
    virtual void RestoreCharacters(std::vector<CharacterRecord> saved, const Platform::LocalDateTime& now) = 0;
    // Starts every character's hunger cycle (the character views do so when shown).
    virtual void StartCycles() = 0;
};

} // namespace Hearthly::Merge
