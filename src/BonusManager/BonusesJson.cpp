/*
 * Converts the list of untaken bonuses to JSON text and back. Writing trusts its input and
 * dereferences each bonus, so the list must hold no null. Reading is all or nothing: the first
 * entry that fails a check ends it with nullopt and an error text, and the entries read before it
 * are discarded.
 */
#include "BonusManager/BonusesJson.h"

#include "Platform/Json.h"

namespace Hearthly::Merge::Bonuses
{

namespace
{

// Gives nullopt for a missing field, a value that is not an integer (2.0 included) or one outside
// min to max. The range is checked on 64 bits before narrowing, so 3000000000 is refused instead
// of turning into another 32-bit number.
std::optional<int32_t> IntIn(const nlohmann::json& object, const char* name, int64_t min, int64_t max)
{
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer())
    {
        return std::nullopt;
    }
    const auto value = it->get<int64_t>();
    if (value < min || value > max)
    {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

} // namespace

nlohmann::ordered_json BonusesJson::ToJson(const std::vector<BonusPtr>& bonuses)
{
    auto json = nlohmann::ordered_json::array();
    for (const BonusPtr& bonus : bonuses)
    {
        nlohmann::ordered_json entry;
        entry["bankItemType"] = static_cast<int32_t>(bonus->bankItemType);
        auto items = nlohmann::ordered_json::array();
        for (const Config::ExtraGift& gift : bonus->BonusItems)
        {
            nlohmann::ordered_json item;
            item["ItemId"] = static_cast<int32_t>(gift.ItemId);
            item["Level"] = gift.Level;
            item["Count"] = gift.Count;
            items.push_back(std::move(item));
        }
        entry["BonusItems"] = std::move(items);
        json.push_back(std::move(entry));
    }
    return json;
}

std::string BonusesJson::Write(const std::vector<BonusPtr>& bonuses)
{
    return Platform::Json::Dump(ToJson(bonuses));
}

std::optional<std::vector<BonusPtr>> BonusesJson::Read(std::string_view text, std::string& error)
{
    const auto parsed = Platform::Json::Parse(text, Key, &error);
    if (!parsed)
    {
        return std::nullopt;
    }
    if (!parsed->is_array() || parsed->size() > MaxBonuses)
    {
        error = std::string(Key) + ": not an array of at most " + std::to_string(MaxBonuses) + " bonuses";
        return std::nullopt;
    }
    std::vector<BonusPtr> bonuses;
    for (size_t i = 0; i < parsed->size(); ++i)
    {
        const nlohmann::json& entry = (*parsed)[i];
        // Errors grow from this prefix: the first gift of the fourth bonus is reported at
        // "Bonuses_1.07: /3/BonusItems/0".
        const std::string place = std::string(Key) + ": /" + std::to_string(i);
        if (!entry.is_object())
        {
            error = place + ": not an object";
            return std::nullopt;
        }
        // Checked before the cast below, so that no number outside the three accepted types
        // becomes a BankItemType.
        const auto type = IntIn(entry, "bankItemType", 0, 2);
        if (!type)
        {
            error = place + "/bankItemType: not 0, 1 or 2";
            return std::nullopt;
        }
        Bonus bonus;
        bonus.bankItemType = static_cast<BankItemType>(*type);
        const auto items = entry.find("BonusItems");
        // An absent or null list is accepted and gives a bonus without gifts. ToJson writes such a
        // bonus with an empty array.
        if (items != entry.end() && !items->is_null())
        {
            // MaxGiftCount limits two things: the number of gifts in one bonus here, and the Count
            // of a single gift below.
            if (!items->is_array() || items->size() > MaxGiftCount)
            {
                error = place + "/BonusItems: not an array of gifts";
                return std::nullopt;
            }
            for (size_t g = 0; g < items->size(); ++g)
            {
                const nlohmann::json& item = (*items)[g];
                const std::string at = place + "/BonusItems/" + std::to_string(g);
                // An element that is not an object leaves all three values empty and so ends in
                // the same error as a bad field. The id may be any 32-bit number at this point;
                // IsNamedItemId decides whether it is known.
                const auto id = item.is_object() ? IntIn(item, "ItemId", INT32_MIN, INT32_MAX) : std::nullopt;
                const auto level = item.is_object() ? IntIn(item, "Level", 1, MaxLevel) : std::nullopt;
                const auto count = item.is_object() ? IntIn(item, "Count", 1, MaxGiftCount) : std::nullopt;
                if (!id || !IsNamedItemId(static_cast<ItemId>(*id)) || !level || !count)
                {
                    error = at + ": a gift needs a known ItemId, a Level of 1 to " + std::to_string(MaxLevel) +
                            " and a Count of 1 to " + std::to_string(MaxGiftCount);
                    return std::nullopt;
                }
                bonus.BonusItems.push_back({static_cast<ItemId>(*id), *level, *count});
            }
        }
        // Each read creates new objects, so a pointer held from before does not match them in
        // RemoveUntakenBonus.
        bonuses.push_back(std::make_shared<const Bonus>(std::move(bonus)));
    }
    return bonuses;
}

} // namespace Hearthly::Merge::Bonuses
