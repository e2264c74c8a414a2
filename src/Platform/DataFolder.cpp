/*
 * Picks the data folder by trying choices in order and returning the first usable one. The
 * one-argument Resolve supplies the process environment as the lookup; the other holds all the
 * rules, so they can run against any set of variables.
 */
#include "Platform/DataFolder.h"

#include <cstdlib>

namespace Hearthly::Platform
{

namespace fs = std::filesystem;

fs::path DataFolder::Resolve(const std::optional<fs::path>& overridePath)
{
    return Resolve(overridePath, [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null.
        if (value == nullptr)
            return std::nullopt;
        return std::string(value);
    });
}

fs::path DataFolder::Resolve(const std::optional<fs::path>& overridePath, const EnvironmentLookup& environment)
{
    if (overridePath && !overridePath->empty())
        return *overridePath;
    // Unset, empty and relative values all become nullopt, so each falls through to the next
    // choice.
    auto absolute = [&](const char* name) -> std::optional<fs::path> {
        auto value = environment(name);
        if (!value || value->empty())
            return std::nullopt;
        fs::path path(*value);
        if (!path.is_absolute())
            return std::nullopt;
        return path;
    };
    if (auto dataHome = absolute("XDG_DATA_HOME"))
        return *dataHome / "hearthly";
    if (auto home = absolute("HOME"))
        return *home / ".local" / "share" / "hearthly";
    return fs::path("hearthly-data");
}

} // namespace Hearthly::Platform
