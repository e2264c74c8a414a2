#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Hearthly::Platform
{

// Typed, non-throwing reads of a parsed JSON document. Every problem is added to the
// problems list as one line "<source>: <json pointer>: <what>", for example
//   "content/items.json: /Chains/3/Level: expected integer".
// Children of missing members are readers on nothing, so chains such as
// reader["Config"]["Steps"][2]["Energy"].Int() report once, at the read, with the full path.
//
// Two kinds of read:
//   Int()          required: nullopt and "missing" / "expected integer" when absent or wrong;
//   Int(fallback)  optional: fallback when absent or null, fallback and a problem when wrong.
//
// The document must outlive its readers.
class JsonReader
{
public:
    JsonReader(const nlohmann::json& root, std::string source, std::vector<std::string>& problems);

    const std::string& Source() const { return _context->source; }
    // The JSON pointer of this node; "" for the root ("/" in messages).
    const std::string& Path() const { return _path; }
    const nlohmann::json* Node() const { return _node; }

    bool Exists() const { return _node != nullptr; }
    bool IsNull() const { return _node == nullptr || _node->is_null(); }
    bool IsObject() const { return _node != nullptr && _node->is_object(); }
    bool IsArray() const { return _node != nullptr && _node->is_array(); }
    bool Has(std::string_view member) const;

    JsonReader operator[](std::string_view member) const;
    JsonReader operator[](std::size_t index) const;

    // Report "expected object" / "expected array" (or "missing") when the node is not one.
    bool ExpectObject() const;
    bool ExpectArray() const;
    // The elements of an array, the members of an object; empty (and a problem) otherwise.
    std::vector<JsonReader> Elements() const;
    std::vector<std::pair<std::string, JsonReader>> Members() const;
    // The same, but absent or null is quietly empty.
    std::vector<JsonReader> OptionalElements() const;

    // Whole numbers accept integral reals ("5.0"); "integer out of range" beyond the type.
    std::optional<int64_t> Int() const;
    std::optional<int32_t> Int32() const;
    std::optional<double> Double() const;
    std::optional<float> Float() const;
    std::optional<bool> Bool() const;
    std::optional<std::string> String() const;

    int64_t Int(int64_t fallback) const;
    int32_t Int32(int32_t fallback) const;
    double Double(double fallback) const;
    float Float(float fallback) const;
    bool Bool(bool fallback) const;
    std::string String(std::string_view fallback) const;

    // Adds "<source>: <path>: <what>".
    void Report(std::string_view what) const;
    std::size_t ProblemCount() const { return _context->problems.size(); }

private:
    struct Context
    {
        std::string source;
        std::vector<std::string>& problems;
    };

    JsonReader(std::shared_ptr<Context> context, const nlohmann::json* node, std::string path);

    std::optional<int64_t> ReadInteger(bool quietWhenAbsent, int64_t min, int64_t max) const;
    std::optional<double> ReadNumber(bool quietWhenAbsent) const;
    bool Absent(bool quietWhenAbsent) const;

    std::shared_ptr<Context> _context;
    const nlohmann::json* _node = nullptr;
    std::string _path;
};

} // namespace Hearthly::Platform
