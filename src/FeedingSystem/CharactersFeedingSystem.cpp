#include "FeedingSystem/CharactersFeedingSystem.h"

namespace Hearthly::Merge
{

CharactersFeedingSystem::CharactersFeedingSystem(const Config::ScriptableObjectCharactersConfig&,
                                                 const GridItemsAppearence::IGridItemsAppearence&,
                                                 IAnalytics& analytics, Grid& grid, IGameMessages& gameMessages,
                                                 Platform::Scheduler&, Platform::IRandom&, Platform::ILog& log)
    : _analytics(analytics), _grid(grid), _gameMessages(gameMessages), _log(log)
{
}
CharactersFeedingSystem::~CharactersFeedingSystem() = default;
bool CharactersFeedingSystem::TakeRewards() { return false; }
void CharactersFeedingSystem::FeedCharacter(ItemId, ItemId, int32_t) {}
void CharactersFeedingSystem::SendReadyToTakeRewardsEvent(ItemId, ItemId, int32_t) {}
CharacterModel* CharactersFeedingSystem::GetModel(ItemId) const { return nullptr; }
void CharactersFeedingSystem::SetCharacters(const std::vector<CharacterRecord>&) {}
void CharactersFeedingSystem::RestoreCharacters(std::vector<CharacterRecord>, const Platform::LocalDateTime&) {}
void CharactersFeedingSystem::StartCycles() {}

} // namespace Hearthly::Merge
