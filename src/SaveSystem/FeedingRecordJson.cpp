#include "SaveSystem/FeedingRecordJson.h"

namespace Hearthly::Merge::Save
{

std::string FeedingRecordJson::Write(IFeedingSystem&, const Platform::LocalDateTime&) { return "[]"; }
nlohmann::ordered_json FeedingRecordJson::ToJson(const CharacterModel&) { return {}; }
std::optional<std::vector<CharacterRecord>> FeedingRecordJson::Read(std::string_view, Platform::ILog&) { return std::nullopt; }
bool FeedingRecordJson::Apply(std::string_view, IFeedingSystem&, const Platform::LocalDateTime&, Platform::ILog&) { return false; }

} // namespace Hearthly::Merge::Save
