/*
 * Picks the plural form of a whole number by language. Both methods share one language test, so a
 * form FormFor returns is always in the list FormsOf gives for that language.
 */
#include "Platform/PluralRules.h"

#include <array>

namespace Hearthly::Platform
{

namespace
{

constexpr std::array<std::string_view, 2> OneOther = {"one", "other"};
constexpr std::array<std::string_view, 3> OneFewMany = {"one", "few", "many"};

bool IsRussian(std::string_view language)
{
    return language.size() == 2 && (language[0] == 'r' || language[0] == 'R') && (language[1] == 'u' || language[1] == 'U');
}

} // namespace

std::string_view PluralRules::FormFor(std::string_view language, int64_t count)
{
    // Adding 1 before negating keeps the smallest int64_t from overflowing; -1 becomes 0 + 1 = 1.
    const uint64_t n = count < 0 ? static_cast<uint64_t>(-(count + 1)) + 1 : static_cast<uint64_t>(count);
    if (IsRussian(language))
    {
        const uint64_t lastTwo = n % 100;
        const uint64_t last = n % 10;
        // 21 ends in 1 and gives "one", while 11 to 14 fall through to "many".
        if (last == 1 && lastTwo != 11)
        {
            return "one";
        }
        if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        {
            return "few";
        }
        return "many";
    }
    return n == 1 ? "one" : "other";
}

std::span<const std::string_view> PluralRules::FormsOf(std::string_view language)
{
    if (IsRussian(language))
    {
        return OneFewMany;
    }
    return OneOther;
}

} // namespace Hearthly::Platform
