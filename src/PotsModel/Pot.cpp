#include "PotsModel/Pot.h"

namespace Hearthly::Merge
{

Pot::Pot(Platform::Scheduler& scheduler, const Platform::IClock& clock) : _scheduler(scheduler), _clock(clock) {}
Pot::Pot(Platform::Scheduler& scheduler, const Platform::IClock& clock, State) : _scheduler(scheduler), _clock(clock) {}
Pot::~Pot() = default;
std::vector<Config::RecipeComponent> Pot::GetComponents() const { return {}; }
Pot::State Pot::GetState() const { return {}; }
void Pot::Speedup() {}
void Pot::AddItem(std::shared_ptr<ICellItem>) {}
void Pot::AddInitialItem(std::shared_ptr<ICellItem>) {}
void Pot::RemoveItem(const std::shared_ptr<ICellItem>&) {}
void Pot::RemoveItem(ItemId) {}
Platform::Task<bool> Pot::StartCooking() { co_return false; }
Platform::Task<bool> Pot::ContinueCooking() { co_return false; }
int64_t Pot::GetRemainCookingTime() { return 0; }
void Pot::SaveTimers() {}
void Pot::RestoreTimers() {}
void Pot::Dispose() {}
Platform::Task<bool> Pot::Countdown(int64_t) { co_return false; }
int64_t Pot::CookSeconds() const { return 0; }

} // namespace Hearthly::Merge
