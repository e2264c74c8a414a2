#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Hearthly::Platform
{

// Which form of a counted word a language uses for a whole number: English and German say
// "1 coin" / "2 coins" (one, other); Russian says "1 монета", "2 монеты", "5 монет" (one, few,
// many). Languages are named by their code ("en", "de", "ru"; case does not matter); a language
// without a rule of its own counts as English.
class PluralRules
{
public:
    PluralRules() = delete;

    // "one", "few", "many" or "other": the suffix of the form's key ("UI/Coins#few").
    static std::string_view FormFor(std::string_view language, int64_t count);
    // Every form a table of that language must hold for a counted key, in the order above.
    static std::span<const std::string_view> FormsOf(std::string_view language);
    // The character between a counted key and its form: "UI/Retention_Text#one".
    static constexpr char FormSeparator = '#';
};

} // namespace Hearthly::Platform
