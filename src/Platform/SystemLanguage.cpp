/*
 * Turns the system's locale settings into a list of language tags, most wanted first, and picks a
 * supported language from it. Tags stay raw while the list is built; they are cut down to bare
 * codes only when matched against the supported ones. Nothing is kept between calls.
 */
#include "Platform/SystemLanguage.h"

#include <algorithm>
#include <cstdlib>

namespace Hearthly::Platform
{

namespace
{

std::string_view Value(const SystemLanguage::Variable& variable, const char* name)
{
    const char* value = variable(name);
    // A string_view must not be built from a null pointer, so an unset variable becomes an empty
    // view.
    return value != nullptr ? std::string_view(value) : std::string_view();
}

} // namespace

std::vector<std::string> SystemLanguage::FromLocale(const Variable& variable)
{
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        locale = Value(variable, name);
        if (!locale.empty())
        {
            break;
        }
    }
    std::vector<std::string> wanted;
    const std::string_view list = Value(variable, "LANGUAGE");
    // Under the plain C locale programs speak English whatever LANGUAGE says.
    const bool plain = locale == "C" || locale == "POSIX";
    if (!plain)
    {
        std::size_t start = 0;
        while (start <= list.size() && !list.empty())
        {
            // Without a further colon, find gives npos and min turns it into the list's size, so
            // the next start lies past the end and stops the loop. "de::en" yields 0..2, an empty
            // 3..3 that is skipped, then 4..6.
            const std::size_t end = std::min(list.find(':', start), list.size());
            if (end > start)
            {
                wanted.emplace_back(list.substr(start, end - start));
            }
            start = end + 1;
        }
    }
    if (!locale.empty())
    {
        wanted.emplace_back(locale);
    }
    return wanted;
}

std::vector<std::string> SystemLanguage::FromEnvironment()
{
    return FromLocale([](const char* name) { return std::getenv(name); });
}

std::string SystemLanguage::CodeOf(std::string_view tag)
{
    std::string code;
    for (char c : tag)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c < 'a' || c > 'z')
        {
            break;
        }
        code += c;
    }
    // "C.UTF-8" stops at the dot as "c" and is too short; "english" is too long.
    if (code.size() < 2 || code.size() > 3 || code == "c" || tag.starts_with("POSIX"))
    {
        return {};
    }
    return code;
}

std::string SystemLanguage::Choose(std::span<const std::string> wanted, std::span<const std::string> supported,
                                   std::string_view fallback)
{
    for (const std::string& tag : wanted)
    {
        const std::string code = CodeOf(tag);
        // The match is exact, so supported codes must be lower case.
        if (!code.empty() && std::find(supported.begin(), supported.end(), code) != supported.end())
        {
            return code;
        }
    }
    return std::string(fallback);
}

} // namespace Hearthly::Platform
