#pragma once

#include "Config/ContentProblems.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace Hearthly::Merge::Config
{

// Reads content files: a missing, unreadable, oversized or malformed file is one problem naming the
// file (and for JSON the line and column), never an exception.
class ContentJsonFile
{
public:
    ContentJsonFile() = delete;

    // Content files are small; anything larger is refused rather than read into memory.
    static constexpr std::uintmax_t MaxFileSize = 16u * 1024u * 1024u;

    static std::optional<std::string> ReadText(const std::filesystem::path& root, const std::string& file,
                                               ContentProblems& problems);
    static std::optional<nlohmann::json> ReadJson(const std::filesystem::path& root, const std::string& file,
                                                  ContentProblems& problems);
    static std::optional<nlohmann::json> ParseJson(const std::string& text, const std::string& file,
                                                   ContentProblems& problems);
    // Whether a path written in a content file stays inside the content folder: relative, no "..",
    // no root or drive.
    static bool IsSafeRelativePath(const std::string& path);
};

} // namespace Hearthly::Merge::Config
