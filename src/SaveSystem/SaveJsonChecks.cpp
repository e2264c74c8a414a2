/*
 * Parses small records within a size and depth limit and reads single members with a check of kind
 * and range. The member reads return true both for a good value and for an absent or null member,
 * so the result does not tell the two apart; on failure out stays untouched and error says why.
 */
#include "SaveSystem/SaveJsonChecks.h"

#include "Platform/CapturingLog.h"
#include "Platform/Json.h"

namespace Hearthly::Merge::Save
{

std::optional<nlohmann::json> SaveJsonChecks::Parse(std::string_view text, std::string_view source,
                                                   std::string& error)
{
    // Tested before parsing, so an oversized text costs no parse; exactly 4,194,304 bytes still
    // pass.
    if (text.size() > MaxTextSize)
    {
        error = std::string(source) + ": larger than " + std::to_string(MaxTextSize) + " bytes";
        return std::nullopt;
    }
    return Platform::Json::Parse(text, source, MaxDepth, &error);
}

bool SaveJsonChecks::Int(const nlohmann::json& object, std::string_view member, int64_t min, int64_t max,
                        int32_t& out, std::string_view source, std::string& error)
{
    const auto found = object.find(member);
    if (found == object.end() || found->is_null())
        return true;
    auto fail = [&](std::string_view what) {
        error = std::string(source) + ": /" + std::string(member) + ": " + std::string(what);
        return false;
    };
    int64_t value = 0;
    // Must come before is_number_integer, which is also true for unsigned numbers. The comparison
    // is made unsigned because 18446744073709551615 would become -1 in the cast.
    if (found->is_number_unsigned())
    {
        if (found->get<uint64_t>() > static_cast<uint64_t>(max))
            return fail("out of range");
        value = static_cast<int64_t>(found->get<uint64_t>());
    }
    else if (found->is_number_integer())
        value = found->get<int64_t>();
    else if (found->is_number_float())
    {
        const double real = found->get<double>();
        // The range is tested first because casting a double too large for int64_t is undefined.
        // 5.0 passes as 5, while 5.5 is cut to 5 and no longer matches.
        if (!(real >= static_cast<double>(min) && real <= static_cast<double>(max)) ||
            real != static_cast<double>(static_cast<int64_t>(real)))
            return fail("expected a whole number in range");
        value = static_cast<int64_t>(real);
    }
    else
        return fail("expected integer");
    if (value < min || value > max)
        return fail("out of range");
    out = static_cast<int32_t>(value);
    return true;
}

std::string SaveJsonChecks::FirstError(const Platform::CapturingLog& log)
{
    const auto errors = log.Errors();
    // A rejection that logged no error still gets a reason, the fixed word.
    return errors.empty() ? std::string("unreadable") : errors.front();
}

bool SaveJsonChecks::Bool(const nlohmann::json& object, std::string_view member, bool& out, std::string_view source,
                         std::string& error)
{
    const auto found = object.find(member);
    if (found == object.end() || found->is_null())
        return true;
    if (!found->is_boolean())
    {
        error = std::string(source) + ": /" + std::string(member) + ": expected true or false";
        return false;
    }
    out = found->get<bool>();
    return true;
}

} // namespace Hearthly::Merge::Save
