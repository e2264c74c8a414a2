#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Hearthly::Platform
{

// Where the game keeps the player's data (key-value store, board files, logs).
class DataFolder
{
public:
    // Reads an environment variable; nullopt when it is not set.
    using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

    // The override when given; else $XDG_DATA_HOME/hearthly; else $HOME/.local/share/hearthly;
    // else "hearthly-data" in the working folder. Empty or relative variables are ignored, as the
    // XDG rules ask. The folder is not created here.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overridePath);
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overridePath,
                                         const EnvironmentLookup& environment);
};

} // namespace Hearthly::Platform
