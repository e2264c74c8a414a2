/*
 * Turns the members of a parsed JSON object into typed fields, collecting problems instead of
 * throwing or stopping. The typed readers reach their value through Member, directly or by way of
 * Array, which records the name as read; the destructor then reports the names left over. Sprite,
 * SpriteList and TextKey also note the names they accept in the shared context. Both the context
 * and the JSON value are held by reference, so they must outlive the reader, and all wanted
 * members must be asked for before it is destroyed.
 */
#include "Config/JsonObjectReader.h"

#include <cmath>
#include <limits>

namespace Hearthly::Merge::Config
{

namespace
{

const char* TypeName(const nlohmann::json& value)
{
    switch (value.type())
    {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    // The library keeps signed and unsigned integers as separate types; both read the same to a
    // content author.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "a whole number";
    case nlohmann::json::value_t::number_float:
        return "a real number";
    case nlohmann::json::value_t::string:
        return "a text";
    case nlohmann::json::value_t::array:
        return "a list";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

// Builds the wrong-type message, for example "expected a whole number, found a text".
std::string Expected(std::string_view what, const nlohmann::json& value)
{
    return "expected " + std::string(what) + ", found " + TypeName(value);
}

// Gives -1 for a character that is no hex digit, so callers can test the sign before combining
// digits.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// Narrows a JSON integer to 32 bits. On false, out is left untouched, which is how a field keeps
// its default after a range problem.
bool ReadInt(const nlohmann::json& value, int32_t& out)
{
    // is_number_integer is also true for unsigned values, so those are excluded here and handled
    // below. Reading a huge unsigned value as int64_t could wrap to a negative number and slip
    // through the range check.
    if (value.is_number_integer() && !value.is_number_unsigned())
    {
        auto v = value.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        {
            return false;
        }
        out = static_cast<int32_t>(v);
        return true;
    }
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
    return false;
}

} // namespace

JsonObjectReader::JsonObjectReader(JsonReadContext& context, const nlohmann::json& value, std::string pointer)
    : _context(context), _value(value), _pointer(std::move(pointer))
{
    // A value that is no object is reported once, here. Member then returns null without a further
    // problem, so reading from such a reader stays quiet.
    if (!_value.is_object())
    {
        _context.Problem(_pointer, Expected("an object", _value));
    }
}

// Runs after the owner has asked for its members, so whatever is not in _read by now was never
// expected. A member that is present but of the wrong type counts as read and is not reported a
// second time.
JsonObjectReader::~JsonObjectReader()
{
    if (!_value.is_object())
    {
        return;
    }
    for (const auto& [key, member] : _value.items())
    {
        if (_read.find(key) == _read.end())
        {
            _context.Problem(MemberPointer(key), "unknown member \"" + key + "\"");
        }
    }
}

// Works in one pass over the characters, so the "~" of an inserted "~1" is not escaped again:
// "a/b~c" becomes "a~1b~0c".
std::string JsonObjectReader::EscapePointerToken(std::string_view token)
{
    std::string escaped;
    escaped.reserve(token.size());
    for (char c : token)
    {
        if (c == '~')
        {
            escaped += "~0";
        }
        else if (c == '/')
        {
            escaped += "~1";
        }
        else
        {
            escaped += c;
        }
    }
    return escaped;
}

// With the pointer "/Buildings/2", the name "Id" gives "/Buildings/2/Id"; with an empty pointer it
// gives "/Id".
std::string JsonObjectReader::MemberPointer(std::string_view name) const
{
    return _pointer + "/" + EscapePointerToken(name);
}

// Does not mark the member as read. One that is only tested here and never fetched is still
// reported as unknown by the destructor.
bool JsonObjectReader::Has(std::string_view name) const
{
    return _value.is_object() && _value.contains(name);
}

// Returns a pointer into the JSON value itself, valid only while that value lives unchanged. Null
// means absent, or that the value is no object; callers just return on it, because any problem has
// already been added.
const nlohmann::json* JsonObjectReader::Member(std::string_view name, bool required)
{
    if (!_value.is_object())
    {
        return nullptr;
    }
    auto it = _value.find(name);
    if (it == _value.end())
    {
        if (required)
        {
            _context.Problem(MemberPointer(name), "missing member \"" + std::string(name) + "\"");
        }
        return nullptr;
    }
    // Recorded before the type is looked at, so a wrong type gives one problem and not an
    // additional unknown member.
    _read.emplace(name);
    return &*it;
}

const nlohmann::json* JsonObjectReader::Array(std::string_view name, bool required)
{
    const nlohmann::json* member = Member(name, required);
    if (member == nullptr)
    {
        return nullptr;
    }
    if (!member->is_array())
    {
        _context.Problem(MemberPointer(name), Expected("a list", *member));
        return nullptr;
    }
    return member;
}

void JsonObjectReader::Int(std::string_view name, int32_t& out, bool required)
{
    const nlohmann::json* member = Member(name, required);
    if (member == nullptr)
    {
        return;
    }
    // Tells two mistakes apart: 3000000000 is a whole number out of range, while 2.0 is stored as
    // a real number and gets the wrong-type message.
    if (member->is_number_integer())
    {
        if (!ReadInt(*member, out))
        {
            _context.Problem(MemberPointer(name), "whole number out of range");
        }
        return;
    }
    _context.Problem(MemberPointer(name), Expected("a whole number", *member));
}

void JsonObjectReader::Float(std::string_view name, float& out, bool required)
{
    const nlohmann::json* member = Member(name, required);
    if (member == nullptr)
    {
        return;
    }
    // Whole numbers are accepted too, so 3 is as good as 3.0.
    if (!member->is_number())
    {
        _context.Problem(MemberPointer(name), Expected("a number", *member));
        return;
    }
    double value = member->get<double>();
    // Checked as a double before narrowing: 1e39 is a valid double but lies beyond the largest
    // float, and converting it would be undefined.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    {
        _context.Problem(MemberPointer(name), "number out of range");
        return;
    }
    out = static_cast<float>(value);
}

void JsonObjectReader::Bool(std::string_view name, bool& out, bool required)
{
    const nlohmann::json* member = Member(name, required);
    if (member == nullptr)
    {
        return;
    }
    if (!member->is_boolean())
    {
        _context.Problem(MemberPointer(name), Expected("true or false", *member));
        return;
    }
    out = member->get<bool>();
}

void JsonObjectReader::String(std::string_view name, std::string& out, bool required)
{
    const nlohmann::json* member = Member(name, required);
    if (member == nullptr)
    {
        return;
    }
    if (!member->is_string())
    {
        _context.Problem(MemberPointer(name), Expected("a text", *member));
        return;
    }
    out = member->get<std::string>();
}

// Shared by Kind, House and Sender, which supply only the parser and the wording. The parser
// returns an optional; out is assigned only when it holds a value. The definition can live in this
// source file because all its uses are here.
template <typename T, typename Parse>
void JsonObjectReader::ByName(std::string_view name, T& out, bool required, const char* what,
                              const char* unknown, Parse parse)
{
    const nlohmann::json* member = Member(name, required);
    if (member == nullptr)
    {
        return;
    }
    if (!member->is_string())
    {
        _context.Problem(MemberPointer(name), Expected(what, *member));
        return;
    }
    const auto& text = member->get_ref<const std::string&>();
    if (auto value = parse(text))
    {
        out = *value;
        return;
    }
    _context.Problem(MemberPointer(name), std::string(unknown) + " \"" + text + "\"");
}

void JsonObjectReader::Kind(std::string_view name, ItemId& out, bool required)
{
    ByName(name, out, required, "an item kind name", "unknown item kind",
           [](std::string_view t) { return TryParseItemIdName(t); });
}

void JsonObjectReader::House(std::string_view name, HouseId& out, bool required)
{
    ByName(name, out, required, "a house name", "unknown house",
           [](std::string_view t) { return TryParseHouseIdName(t); });
}

void JsonObjectReader::Sender(std::string_view name, GameMessageSender& out, bool required)
{
    ByName(name, out, required, "a message sender name", "unknown message sender",
           [](std::string_view t) { return TryParseGameMessageSenderName(t); });
}

void JsonObjectReader::Sprite(std::string_view name, std::string& out, bool required, bool allowEmpty)
{
    const nlohmann::json* member = Member(name, required);
    if (member == nullptr)
    {
        return;
    }
    if (!member->is_string())
    {
        _context.Problem(MemberPointer(name), Expected("a sprite name", *member));
        return;
    }
    // Assigned before the check for emptiness, so an empty name replaces the field's value even
    // when it is reported.
    out = member->get<std::string>();
    if (out.empty())
    {
        if (!allowEmpty)
        {
            _context.Problem(MemberPointer(name), "empty sprite name");
        }
        return;
    }
    // Only names with text are noted, so an allowed empty name never reaches the cross-reference
    // check.
    _context.SpriteReferences.push_back({_context.File, MemberPointer(name), out});
}

void JsonObjectReader::TextKey(std::string_view name, std::string& out, bool required)
{
    const nlohmann::json* member = Member(name, required);
    if (member == nullptr)
    {
        return;
    }
    if (!member->is_string())
    {
        _context.Problem(MemberPointer(name), Expected("a text key", *member));
        return;
    }
    out = member->get<std::string>();
    if (out.empty())
    {
        _context.Problem(MemberPointer(name), "empty text key");
        return;
    }
    _context.TextKeyReferences.push_back({_context.File, MemberPointer(name), out});
}

void JsonObjectReader::Vector3(std::string_view name, Platform::Vector3& out, bool required)
{
    const nlohmann::json* member = Member(name, required);
    if (member == nullptr)
    {
        return;
    }
    // The parts are gathered in a local array, so out changes only when all three are good and
    // never holds a half-read vector.
    float parts[3] = {0.0f, 0.0f, 0.0f};
    bool valid = member->is_array() && member->size() == 3;
    for (std::size_t i = 0; valid && i < 3; ++i)
    {
        const auto& part = (*member)[i];
        // A part that is no number becomes infinity, which the finiteness test on the next line
        // rejects along with numbers too large for a float.
        double value = part.is_number() ? part.get<double>() : std::numeric_limits<double>::infinity();
        valid = std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
        parts[i] = valid ? static_cast<float>(value) : 0.0f;
    }
    if (!valid)
    {
        _context.Problem(MemberPointer(name), "expected a list of three numbers [x, y, z]");
        return;
    }
    out = {parts[0], parts[1], parts[2]};
}

void JsonObjectReader::Color(std::string_view name, std::optional<SpriteColor>& out)
{
    const nlohmann::json* member = Member(name, false);
    if (member == nullptr)
    {
        return;
    }
    if (member->is_string())
    {
        if (auto color = ParseColor(member->get_ref<const std::string&>()))
        {
            out = color;
            return;
        }
    }
    // Reached both for a value that is no text and for a text that does not parse; one message
    // covers both.
    _context.Problem(MemberPointer(name), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
}

// Accepts exactly 7 or 9 characters, with digits in either case. The length is tested first, so
// text[0] is not touched on an empty text.
std::optional<SpriteColor> JsonObjectReader::ParseColor(std::string_view text)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    {
        return std::nullopt;
    }
    // The fourth part starts at 255, so a colour without alpha digits is opaque.
    uint8_t parts[4] = {255, 255, 255, 255};
    // Pairs start at positions 1, 3, 5 and, for nine characters, 7. "#FF8000" gives 255, 128, 0
    // and the preset 255; the 80 is 8 * 16 + 0.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
    {
        int high = HexDigit(text[1 + i * 2]);
        int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0)
        {
            return std::nullopt;
        }
        parts[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return SpriteColor{parts[0], parts[1], parts[2], parts[3]};
}

void JsonObjectReader::IntList(std::string_view name, std::vector<int32_t>& out, bool required)
{
    const nlohmann::json* array = Array(name, required);
    if (array == nullptr)
    {
        return;
    }
    // Defaults are dropped only once a list has been found; an absent or mistyped member leaves
    // them in place.
    out.clear();
    std::string base = MemberPointer(name);
    for (std::size_t i = 0; i < array->size(); ++i)
    {
        int32_t value = 0;
        const auto& element = (*array)[i];
        if (!element.is_number_integer())
        {
            _context.Problem(base + "/" + std::to_string(i), Expected("a whole number", element));
        }
        else if (!ReadInt(element, value))
        {
            _context.Problem(base + "/" + std::to_string(i), "whole number out of range");
        }
        // A bad element is still added, as 0, so the later elements keep their positions.
        out.push_back(value);
    }
}

void JsonObjectReader::KindList(std::string_view name, std::vector<ItemId>& out, bool required)
{
    const nlohmann::json* array = Array(name, required);
    if (array == nullptr)
    {
        return;
    }
    out.clear();
    std::string base = MemberPointer(name);
    for (std::size_t i = 0; i < array->size(); ++i)
    {
        const auto& element = (*array)[i];
        std::string place = base + "/" + std::to_string(i);
        if (!element.is_string())
        {
            _context.Problem(place, Expected("an item kind name", element));
            // Unlike IntList and SpriteList, a bad element is left out, so the result can be
            // shorter than the JSON list and its positions can differ.
            continue;
        }
        if (auto id = TryParseItemIdName(element.get_ref<const std::string&>()))
        {
            out.push_back(*id);
        }
        else
        {
            _context.Problem(place, "unknown item kind \"" + element.get<std::string>() + "\"");
        }
    }
}

void JsonObjectReader::SpriteList(std::string_view name, std::vector<std::string>& out, bool required)
{
    const nlohmann::json* array = Array(name, required);
    if (array == nullptr)
    {
        return;
    }
    out.clear();
    std::string base = MemberPointer(name);
    for (std::size_t i = 0; i < array->size(); ++i)
    {
        const auto& element = (*array)[i];
        std::string place = base + "/" + std::to_string(i);
        if (!element.is_string() || element.get_ref<const std::string&>().empty())
        {
            _context.Problem(place, element.is_string() ? "empty sprite name" : Expected("a sprite name", element));
            // An empty entry holds the place of a bad element, keeping positions equal to those in
            // the JSON list; it is not noted as a sprite reference.
            out.emplace_back();
            continue;
        }
        out.push_back(element.get<std::string>());
        _context.SpriteReferences.push_back({_context.File, place, out.back()});
    }
}

void JsonObjectReader::Object(std::string_view name, const std::function<void(JsonObjectReader&)>& read,
                              bool required)
{
    const nlohmann::json* member = Member(name, required);
    if (member == nullptr)
    {
        return;
    }
    // The constructor reports a value that is no object, and read is then skipped. Unknown members
    // of the nested object are reported when this reader ends, after read has returned.
    JsonObjectReader reader(_context, *member, MemberPointer(name));
    if (reader.IsObject())
    {
        read(reader);
    }
}

} // namespace Hearthly::Merge::Config
