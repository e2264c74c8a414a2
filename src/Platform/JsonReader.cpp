/*
 * Reads typed values out of a parsed document and collects what is wrong with it instead of
 * throwing. A reader is a position: a node pointer, null when nothing is there, and the path that
 * led to it. Indexing gives further readers that share the same context, so every complaint lands
 * in one problems list with its source and path. Reads without a fallback report an absent value;
 * those with one stay quiet about absence but still report a wrong type or range. Nodes are
 * pointed to, not copied, so the document must outlive its readers and stay unchanged while they
 * are used.
 */
#include "Platform/JsonReader.h"

#include "Platform/Json.h"

#include <cmath>
#include <limits>

namespace Hearthly::Platform
{

JsonReader::JsonReader(const nlohmann::json& root, std::string source, std::vector<std::string>& problems)
    : _context(std::make_shared<Context>(Context{std::move(source), problems})), _node(&root)
{
}

JsonReader::JsonReader(std::shared_ptr<Context> context, const nlohmann::json* node, std::string path)
    : _context(std::move(context)), _node(node), _path(std::move(path))
{
}

bool JsonReader::Has(std::string_view member) const
{
    return IsObject() && _node->find(member) != _node->end();
}

// Never fails: a missing member, or a parent that is no object, gives a reader with a null node
// whose path still grows. A chain such as r["a"]["b"] is therefore fine without checks, and the
// final read reports "/a/b" as missing.
JsonReader JsonReader::operator[](std::string_view member) const
{
    const nlohmann::json* child = nullptr;
    if (IsObject())
        if (auto found = _node->find(member); found != _node->end())
            child = &*found;
    return JsonReader(_context, child, _path + "/" + Json::EscapePointerSegment(member));
}

JsonReader JsonReader::operator[](std::size_t index) const
{
    const nlohmann::json* child = IsArray() && index < _node->size() ? &(*_node)[index] : nullptr;
    return JsonReader(_context, child, _path + "/" + std::to_string(index));
}

// A line reads like "save.json: /items/2/name: expected string"; the root, whose path is empty, is
// shown as "/".
void JsonReader::Report(std::string_view what) const
{
    _context->problems.push_back(_context->source + ": " + (_path.empty() ? std::string("/") : _path) + ": " +
                                 std::string(what));
}

// True for a missing node and for a JSON null alike. Readers call this before they dereference the
// node, so a false result must mean that the node exists.
bool JsonReader::Absent(bool quietWhenAbsent) const
{
    if (!IsNull())
        return false;
    if (!quietWhenAbsent)
        Report(_node == nullptr ? "missing" : "expected a value, found null");
    return true;
}

bool JsonReader::ExpectObject() const
{
    if (IsObject())
        return true;
    Report(_node == nullptr ? "missing" : "expected object");
    return false;
}

bool JsonReader::ExpectArray() const
{
    if (IsArray())
        return true;
    Report(_node == nullptr ? "missing" : "expected array");
    return false;
}

// An empty result can mean an empty array or a reported problem. Elements are not checked here;
// each is checked when it is read.
std::vector<JsonReader> JsonReader::Elements() const
{
    std::vector<JsonReader> elements;
    if (!ExpectArray())
        return elements;
    elements.reserve(_node->size());
    for (std::size_t i = 0; i < _node->size(); ++i)
        elements.push_back((*this)[i]);
    return elements;
}

// Absence and null count as an empty list without a report, but a value of another type is still
// reported.
std::vector<JsonReader> JsonReader::OptionalElements() const
{
    if (IsNull())
        return {};
    return Elements();
}

std::vector<std::pair<std::string, JsonReader>> JsonReader::Members() const
{
    std::vector<std::pair<std::string, JsonReader>> members;
    if (!ExpectObject())
        return members;
    // Goes back through operator[] so that each member's reader gets its escaped path.
    for (auto it = _node->begin(); it != _node->end(); ++it)
        members.emplace_back(it.key(), (*this)[std::string_view(it.key())]);
    return members;
}

// Shared by all the integer reads. Accepts whole numbers written as reals, so 3.0 gives 3 while
// 3.5 is reported. Both limits are inclusive.
std::optional<int64_t> JsonReader::ReadInteger(bool quietWhenAbsent, int64_t min, int64_t max) const
{
    if (Absent(quietWhenAbsent))
        return std::nullopt;
    // The parser stores non-negative integers as unsigned, and these may exceed int64. The
    // comparison is made unsigned, before the cast, so a huge value cannot turn negative. The
    // lower limit needs no test here, as the callers pass negative minimums.
    if (_node->is_number_unsigned())
    {
        const uint64_t value = _node->get<uint64_t>();
        if (value > static_cast<uint64_t>(max))
        {
            Report("integer out of range");
            return std::nullopt;
        }
        return static_cast<int64_t>(value);
    }
    int64_t value = 0;
    if (_node->is_number_integer())
        value = _node->get<int64_t>();
    else if (_node->is_number_float())
    {
        const double real = _node->get<double>();
        if (!std::isfinite(real) || real != std::trunc(real))
        {
            Report("expected integer");
            return std::nullopt;
        }
        // 2^63 is the first double past int64's range.
        if (real < -9.2233720368547758e18 || real >= 9.2233720368547758e18)
        {
            Report("integer out of range");
            return std::nullopt;
        }
        value = static_cast<int64_t>(real);
    }
    else
    {
        Report("expected integer");
        return std::nullopt;
    }
    if (value < min || value > max)
    {
        Report("integer out of range");
        return std::nullopt;
    }
    return value;
}

// Integers are accepted too and converted to double; those beyond 2^53 may be rounded.
std::optional<double> JsonReader::ReadNumber(bool quietWhenAbsent) const
{
    if (Absent(quietWhenAbsent))
        return std::nullopt;
    if (!_node->is_number())
    {
        Report("expected number");
        return std::nullopt;
    }
    return _node->get<double>();
}

std::optional<int64_t> JsonReader::Int() const
{
    return ReadInteger(false, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

std::optional<int32_t> JsonReader::Int32() const
{
    auto value = ReadInteger(false, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return value ? std::optional<int32_t>(static_cast<int32_t>(*value)) : std::nullopt;
}

std::optional<double> JsonReader::Double() const
{
    return ReadNumber(false);
}

std::optional<float> JsonReader::Float() const
{
    auto value = ReadNumber(false);
    if (!value)
        return std::nullopt;
    // Checked while still a double: 1e300 is reported here instead of being cast to a type that
    // cannot hold it. Digits beyond float's precision are rounded without a report.
    if (std::abs(*value) > std::numeric_limits<float>::max())
    {
        Report("number out of range");
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

std::optional<bool> JsonReader::Bool() const
{
    if (Absent(false))
        return std::nullopt;
    if (!_node->is_boolean())
    {
        Report("expected boolean");
        return std::nullopt;
    }
    return _node->get<bool>();
}

std::optional<std::string> JsonReader::String() const
{
    if (Absent(false))
        return std::nullopt;
    if (!_node->is_string())
    {
        Report("expected string");
        return std::nullopt;
    }
    return _node->get<std::string>();
}

// The fallback also stands in for a value of the wrong type or range, but that case leaves a
// report; only absence and null are quiet.
int64_t JsonReader::Int(int64_t fallback) const
{
    return ReadInteger(true, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max())
        .value_or(fallback);
}

int32_t JsonReader::Int32(int32_t fallback) const
{
    auto value = ReadInteger(true, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return value ? static_cast<int32_t>(*value) : fallback;
}

double JsonReader::Double(double fallback) const
{
    return ReadNumber(true).value_or(fallback);
}

float JsonReader::Float(float fallback) const
{
    // Absence is handled first because the read without a fallback would report it. What remains
    // for that read to report is a wrong type or range. Bool and String below follow the same
    // pattern.
    if (IsNull())
        return fallback;
    return Float().value_or(fallback);
}

bool JsonReader::Bool(bool fallback) const
{
    if (IsNull())
        return fallback;
    return Bool().value_or(fallback);
}

std::string JsonReader::String(std::string_view fallback) const
{
    if (IsNull())
        return std::string(fallback);
    auto value = String();
    return value ? *value : std::string(fallback);
}

} // namespace Hearthly::Platform
