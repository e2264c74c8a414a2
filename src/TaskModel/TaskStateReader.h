#pragma once

#include "Config/TaskResource.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Hearthly::Merge
{

// Typed reads of saved task-state members: a missing member keeps the value, a wrong type or range
// is an error naming the member.
class TaskStateReader
{
public:
    // Saved lists never hold more than this many entries.
    static constexpr std::size_t MaxListSize = 4096;

    TaskStateReader() = delete;

    static bool Bool(const nlohmann::json& in, const char* name, bool& out, std::string& error);
    static bool Int(const nlohmann::json& in, const char* name, int32_t& out, std::string& error);
    static bool BoolList(const nlohmann::json& in, const char* name, std::vector<bool>& out, std::string& error);
    static bool Resources(const nlohmann::json& in, const char* name, std::vector<Config::TaskResource>& out,
                          std::string& error);
    static void WriteResources(nlohmann::ordered_json& out, const char* name,
                               const std::vector<Config::TaskResource>& resources);
};

} // namespace Hearthly::Merge
