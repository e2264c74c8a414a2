/*
 * Checks saved JSON values before they reach a task state and writes resource lists in the form it
 * reads back. Each reader returns true for an absent member, leaving the target alone, and false
 * with a message for a bad one. A failed list read may leave the target partly filled.
 */
#include "TaskModel/TaskStateReader.h"

#include <limits>

namespace Hearthly::Merge
{

namespace
{
// Accepts whole numbers that fit int32_t and leaves out unchanged on failure. A value written with
// a fraction, such as 1.5 or even 1.0, is held as floating point and refused.
bool ReadInt(const nlohmann::json& value, int32_t& out)
{
    // Unsigned values go first because is_number_integer is true for them too, and
    // 18446744073709551615 read as int64_t would become -1 and pass the range check. Here
    // 2147483647 passes and 2147483648 fails.
    if (value.is_number_unsigned())
    {
        auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        {
            return false;
        }
        out = static_cast<int32_t>(v);
        return true;
    }
    if (value.is_number_integer())
    {
        auto v = value.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        {
            return false;
        }
        out = static_cast<int32_t>(v);
        return true;
    }
    return false;
}
} // namespace

bool TaskStateReader::Bool(const nlohmann::json& in, const char* name, bool& out, std::string& error)
{
    auto it = in.find(name);
    if (it == in.end())
    {
        return true;
    }
    if (!it->is_boolean())
    {
        error = std::string(name) + " is not true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool TaskStateReader::Int(const nlohmann::json& in, const char* name, int32_t& out, std::string& error)
{
    auto it = in.find(name);
    if (it == in.end())
    {
        return true;
    }
    if (!ReadInt(*it, out))
    {
        error = std::string(name) + " is not a 32-bit whole number";
        return false;
    }
    return true;
}

bool TaskStateReader::BoolList(const nlohmann::json& in, const char* name, std::vector<bool>& out, std::string& error)
{
    auto it = in.find(name);
    if (it == in.end())
    {
        return true;
    }
    if (!it->is_array() || it->size() > MaxListSize)
    {
        error = std::string(name) + " is not a list of at most " + std::to_string(MaxListSize) + " flags";
        return false;
    }
    // Old flags are dropped only once the value is known to be a list of allowed length.
    out.clear();
    for (const auto& v : *it)
    {
        if (!v.is_boolean())
        {
            error = std::string(name) + " holds a value that is not true or false";
            return false;
        }
        out.push_back(v.get<bool>());
    }
    return true;
}

bool TaskStateReader::Resources(const nlohmann::json& in, const char* name, std::vector<Config::TaskResource>& out,
                                std::string& error)
{
    auto it = in.find(name);
    if (it == in.end())
    {
        return true;
    }
    if (!it->is_array() || it->size() > MaxListSize)
    {
        error = std::string(name) + " is not a list of at most " + std::to_string(MaxListSize) + " entries";
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < it->size(); ++i)
    {
        const auto& entry = (*it)[i];
        std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        if (!entry.is_object())
        {
            error = where + " is not an object";
            return false;
        }
        Config::TaskResource resource;
        // Int fills an int32_t, so the id goes through a local that starts at the default ItemId
        // and keeps it when the member is missing.
        int32_t id = static_cast<int32_t>(resource.ItemId);
        if (!Int(entry, "ItemId", id, error) || !Int(entry, "Count", resource.Count, error) ||
            !Int(entry, "Level", resource.Level, error))
        {
            // Adds the position, as in "RemovedResources[2]: Count is not a 32-bit whole number".
            error = where + ": " + error;
            return false;
        }
        resource.ItemId = static_cast<ItemId>(id);
        out.push_back(resource);
    }
    return true;
}

void TaskStateReader::WriteResources(nlohmann::ordered_json& out, const char* name,
                                     const std::vector<Config::TaskResource>& resources)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& r : resources)
    {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        // The id is written as a number because Int reads it back as one.
        entry["ItemId"] = static_cast<int32_t>(r.ItemId);
        entry["Count"] = r.Count;
        entry["Level"] = r.Level;
        list.push_back(std::move(entry));
    }
    out[name] = std::move(list);
}

} // namespace Hearthly::Merge
