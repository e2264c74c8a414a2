#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{

// The language the player's system asks for. A desktop names it in its locale variables; a
// browser in its list of language tags (navigator.languages): both end up as a list of tags,
// most wanted first, from which the game takes the first it has texts for.
class SystemLanguage
{
public:
    SystemLanguage() = delete;

    // Reads a locale variable; nullptr or "" when it is not set.
    using Variable = std::function<const char*(const char* name)>;

    // The desktop's wishes: LANGUAGE (a colon-separated list, ignored under the "C" or "POSIX"
    // locale), then the first set of LC_ALL, LC_MESSAGES and LANG.
    static std::vector<std::string> FromLocale(const Variable& variable);
    // The process's own environment.
    static std::vector<std::string> FromEnvironment();
    // The language code of a locale or tag, lower case: "de_DE.UTF-8" -> "de", "ru-RU" -> "ru",
    // "en@euro" -> "en"; "" for "C", "POSIX" and anything that names no language.
    static std::string CodeOf(std::string_view tag);
    // The first wanted language that is among the supported codes, else fallback.
    static std::string Choose(std::span<const std::string> wanted, std::span<const std::string> supported,
                              std::string_view fallback = "en");
};

} // namespace Hearthly::Platform
