#pragma once

#include "PotsModel/Pot.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge
{
class CellItemFactory;
class ICookingSystem;
class PotsModel;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Save
{

// The "Pots_1.07" record: an indented array of pot objects, null values left out. Elements is an
// object keyed by item kind names whose values are arrays of cell item objects (no "$type" on the
// items, on their attributes only).
class PotsRecordJson
{
public:
    PotsRecordJson() = delete;

    static constexpr const char* Key = "Pots_1.07";

    static std::string Write(const PotsModel& pots);
    static nlohmann::ordered_json ToJson(const Pot& pot);
    // The saved pots with every item rebuilt as a fresh item of the factory, or nullopt (with one
    // error line "Unable to read Pots_1.07: ...") when the text is not such a list.
    static std::optional<std::vector<Pot::State>> Read(std::string_view text, CellItemFactory& factory,
                                                       Platform::ILog& log);
    // Read, then RestorePots; false when the record was rejected (the pots are left as they are).
    static bool Apply(std::string_view text, ICookingSystem& cooking, CellItemFactory& factory, Platform::ILog& log);
};

} // namespace Hearthly::Merge::Save
