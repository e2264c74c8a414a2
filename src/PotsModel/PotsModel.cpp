#include "PotsModel/PotsModel.h"

namespace Hearthly::Merge
{

void PotsModel::SetPots(std::vector<std::shared_ptr<Pot>> pots) { _pots = std::move(pots); }
bool PotsModel::Remove(const Pot&) { return false; }
void PotsModel::Subscribe() {}

} // namespace Hearthly::Merge
