#include "SaveSystem/BuildingsRecordJson.h"

namespace Hearthly::Merge::Save
{

std::string BuildingsRecordJson::Write(const std::vector<BuildingConfig*>&, const Platform::LocalDateTime&) { return "[]"; }
nlohmann::ordered_json BuildingsRecordJson::ToJson(const BuildingModel&) { return {}; }
std::optional<std::vector<BuildingModel>> BuildingsRecordJson::Read(std::string_view, Platform::ILog&) { return std::nullopt; }
bool BuildingsRecordJson::Apply(std::string_view, IBuildingsService&, Platform::ILog&) { return false; }

} // namespace Hearthly::Merge::Save
