#include "CookingSystem/CookingSystem.h"

namespace Hearthly::Merge
{

CookingSystem::CookingSystem(CellItemFactory& cellItemsFactory, Grid& grid, IStorehouse& storehouse,
                             ISelectionManager& selectionManager, const Config::IRecipiesConfig& recipiesConfig,
                             IGameMessages& gameMessages, PotsModel& potsModel, Platform::Scheduler& scheduler,
                             const Platform::IClock& clock, Platform::ILog& log)
    : _cellItemsFactory(cellItemsFactory), _grid(grid), _storehouse(storehouse), _selectionManager(selectionManager),
      _recipiesConfig(recipiesConfig), _gameMessages(gameMessages), _potsModel(potsModel), _scheduler(scheduler),
      _clock(clock), _log(log), _cooking(&log)
{
}
CookingSystem::~CookingSystem() = default;
bool CookingSystem::RemoveItemFromPot(ItemId) { return false; }
const Config::Recipe* CookingSystem::GetRecipeFor(const std::vector<Config::RecipeComponent>&) const { return nullptr; }
bool CookingSystem::StartCooking(const std::shared_ptr<Pot>&) { return false; }
void CookingSystem::SelectPot() {}
std::shared_ptr<Pot> CookingSystem::CreatePot(Cell*, const std::vector<std::shared_ptr<ICellItem>>&) { return nullptr; }
CookResult CookingSystem::CookRecipe(const Config::Recipe&) { return CookResult::MissingIngredients; }
void CookingSystem::CorrectPotsFromSave() {}
void CookingSystem::RestorePots(std::vector<Pot::State>) {}
void CookingSystem::Dispose() { _isDisposed = true; }

} // namespace Hearthly::Merge
