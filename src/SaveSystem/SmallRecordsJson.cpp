/*
 * Converts three small records between live state and JSON text. The writers take their values
 * straight from the services or the model. The readers share ParseObject, check each member, and
 * return a value without touching any service, so a refused text changes nothing and leaves its
 * reason in error.
 */
#include "SaveSystem/SmallRecordsJson.h"

#include "ContentUnlocker/IContentUnlocker.h"
#include "Platform/Json.h"
#include "SaveSystem/SaveJsonChecks.h"
#include "SoundManager/ISoundManager.h"

#include <array>
#include <charconv>
#include <limits>

namespace Hearthly::Merge::Save
{

namespace
{
using Ordered = nlohmann::ordered_json;

// Accepts only an object at the root: valid JSON such as [] or 5 is refused here, so the callers
// can look up members without checking the kind again.
std::optional<nlohmann::json> ParseObject(std::string_view text, std::string_view source, std::string& error)
{
    auto parsed = SaveJsonChecks::Parse(text, source, error);
    if (parsed && !parsed->is_object())
    {
        error = std::string(source) + ": /: expected an object";
        return std::nullopt;
    }
    return parsed;
}
} // namespace

std::string SmallRecordsJson::WriteContentUnlocker(const IContentUnlocker& unlocker)
{
    // The ordered type keeps members in the order they are added, so the same state gives the same
    // text.
    Ordered object = Ordered::object();
    // The same count goes out under two names; ReadContentUnlocker takes it from this one and does
    // not read the price back.
    object["_unlockedSlotsCnt"] = unlocker.UnlockedStorageSlots();
    object["UnlockedStorageSlots"] = unlocker.UnlockedStorageSlots();
    object["CurrentPrice"] = unlocker.CurrentPrice();
    return Platform::Json::Dump(object);
}

std::optional<int32_t> SmallRecordsJson::ReadContentUnlocker(std::string_view text, std::string_view source,
                                                             std::string& error)
{
    auto parsed = ParseObject(text, source, error);
    int32_t count = 0;
    // The order matters: parsed is dereferenced only once it is known to hold a value. A count of
    // 10,000 passes and 10,001 is refused.
    if (!parsed || !SaveJsonChecks::Int(*parsed, "_unlockedSlotsCnt", 0, 10'000, count, source, error))
        return std::nullopt;
    return count;
}

std::string SmallRecordsJson::WriteGridAppearence(const GridItemsAppearence::GridItemsAppearenceCheckerModel& model)
{
    // The compact text the JSON library would give, written straight: the list holds every kind
    // and level seen, hundreds of entries, and a save point then allocates once for it rather than
    // a few times per entry.
    std::string out;
    // The frame takes exactly 24 characters, and an entry after the first takes 17 plus its
    // digits. Id 12345 with level 12 therefore fills its 24 exactly; longer numbers only make the
    // string grow.
    out.reserve(24 + model.AppearedItemsList.size() * 24);
    out += "{\"AppearedItemsList\":[";
    // The longest int32_t, -2147483648, has 11 characters, so to_chars always has room and its
    // error code needs no check.
    std::array<char, 12> digits{};
    auto append = [&out, &digits](int32_t value)
    {
        const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        out.append(digits.data(), written.ptr);
    };
    for (size_t i = 0; i < model.AppearedItemsList.size(); ++i)
    {
        const auto& entry = model.AppearedItemsList[i];
        // The comma goes before every entry but the first, so none trails. Id 3 at level 2 as the
        // second entry gives ,{"Id":3,"Level":2}.
        out += i == 0 ? "{\"Id\":" : ",{\"Id\":";
        append(static_cast<int32_t>(entry.Id));
        out += ",\"Level\":";
        append(entry.Level);
        out += '}';
    }
    out += "]}";
    return out;
}

std::optional<GridItemsAppearence::GridItemsAppearenceCheckerModel>
SmallRecordsJson::ReadGridAppearence(std::string_view text, std::string_view source, std::string& error)
{
    auto parsed = ParseObject(text, source, error);
    if (!parsed)
        return std::nullopt;
    GridItemsAppearence::GridItemsAppearenceCheckerModel model;
    const auto list = parsed->find("AppearedItemsList");
    // A record without the list, or with null for it, is valid and means nothing has appeared yet.
    if (list == parsed->end() || list->is_null())
        return model;
    if (!list->is_array() || list->size() > 100'000)
    {
        error = std::string(source) + ": /AppearedItemsList: expected an array";
        return std::nullopt;
    }
    for (size_t i = 0; i < list->size(); ++i)
    {
        const auto& entry = (*list)[i];
        // Carries the index into the messages, so a bad third entry is reported under
        // /AppearedItemsList/2.
        const std::string where = std::string(source) + ": /AppearedItemsList/" + std::to_string(i);
        int32_t id = -1;
        int32_t level = 0;
        if (!entry.is_object() ||
            !SaveJsonChecks::Int(entry, "Id", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                id, where, error) ||
            !SaveJsonChecks::Int(entry, "Level", 0, 1000, level, where, error))
        {
            // An entry that is no object never reaches the Int calls, so no message has been set
            // for it yet.
            if (error.empty())
                error = where + ": expected an object";
            return std::nullopt;
        }
        // One unknown kind refuses the whole list rather than being skipped, so the model never
        // holds an id without a name.
        if (!IsNamedItemId(static_cast<ItemId>(id)))
        {
            error = where + "/Id: unknown kind " + std::to_string(id);
            return std::nullopt;
        }
        model.AppearedItemsList.push_back({static_cast<ItemId>(id), level});
    }
    return model;
}

std::string SmallRecordsJson::WriteSounds(const ISoundManager& sound)
{
    Ordered object = Ordered::object();
    object["IsSoundEnabled"] = sound.IsSoundEnabled();
    object["IsMusicEnabled"] = sound.IsMusicEnabled();
    return Platform::Json::Dump(object);
}

std::optional<SmallRecordsJson::SoundSwitches> SmallRecordsJson::ReadSounds(std::string_view text,
                                                                             std::string_view source,
                                                                             std::string& error)
{
    auto parsed = ParseObject(text, source, error);
    // Starts from the struct's defaults, which stay in place for a switch the text leaves out.
    SoundSwitches switches;
    if (!parsed || !SaveJsonChecks::Bool(*parsed, "IsSoundEnabled", switches.IsSoundEnabled, source, error) ||
        !SaveJsonChecks::Bool(*parsed, "IsMusicEnabled", switches.IsMusicEnabled, source, error))
        return std::nullopt;
    return switches;
}

} // namespace Hearthly::Merge::Save
