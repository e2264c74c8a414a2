#include "SaveSystem/PotsRecordJson.h"

namespace Hearthly::Merge::Save
{

std::string PotsRecordJson::Write(const PotsModel&) { return "[]"; }
nlohmann::ordered_json PotsRecordJson::ToJson(const Pot&) { return {}; }
std::optional<std::vector<Pot::State>> PotsRecordJson::Read(std::string_view, CellItemFactory&, Platform::ILog&) { return std::nullopt; }
bool PotsRecordJson::Apply(std::string_view, ICookingSystem&, CellItemFactory&, Platform::ILog&) { return false; }

} // namespace Hearthly::Merge::Save
