#pragma once

#include "Config/ContentProblems.h"
#include "Config/ContentReference.h"
#include "Config/SpriteDefinition.h"
#include "Core/GameMessageSender.h"
#include "Core/HouseId.h"
#include "Core/ItemId.h"
#include "Platform/Vector.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Merge::Config
{

// What the readers of one content file share: the file's name, where problems go, and where the
// names of sprites and text keys it mentions are noted for the cross-reference check.
struct JsonReadContext
{
    std::string File;
    ContentProblems& Problems;
    std::vector<ContentReference>& SpriteReferences;
    std::vector<ContentReference>& TextKeyReferences;

    void Problem(std::string_view place, std::string_view what) { Problems.Add(File, place, what); }
};

// Reads the members of one JSON object into record fields. Wrong types, out-of-range numbers,
// unknown names and missing required members become problems naming the JSON pointer; the field
// then keeps its default. Members the reader was never asked for are reported as unknown when the
// reader goes out of scope, so typos in member names never pass silently.
class JsonObjectReader
{
public:
    JsonObjectReader(JsonReadContext& context, const nlohmann::json& value, std::string pointer);
    ~JsonObjectReader();
    JsonObjectReader(const JsonObjectReader&) = delete;
    JsonObjectReader& operator=(const JsonObjectReader&) = delete;

    bool IsObject() const { return _value.is_object(); }
    const std::string& Pointer() const { return _pointer; }
    JsonReadContext& Context() { return _context; }
    std::string MemberPointer(std::string_view name) const;
    bool Has(std::string_view name) const;

    // Required members: a missing one is a problem. Optional members keep the field's value when absent.
    void Int(std::string_view name, int32_t& out, bool required = true);
    void Float(std::string_view name, float& out, bool required = true);
    void Bool(std::string_view name, bool& out, bool required = true);
    void String(std::string_view name, std::string& out, bool required = true);
    void Kind(std::string_view name, ItemId& out, bool required = true);
    void House(std::string_view name, HouseId& out, bool required = true);
    void Sender(std::string_view name, GameMessageSender& out, bool required = true);
    // A sprite name; noted for the check that the sprite exists. allowEmpty accepts "" as "no sprite".
    void Sprite(std::string_view name, std::string& out, bool required = true, bool allowEmpty = false);
    // A term key; noted for the check that the text exists.
    void TextKey(std::string_view name, std::string& out, bool required = true);
    void Vector3(std::string_view name, Platform::Vector3& out, bool required = true);
    void Color(std::string_view name, std::optional<SpriteColor>& out);

    void IntList(std::string_view name, std::vector<int32_t>& out, bool required = true);
    void KindList(std::string_view name, std::vector<ItemId>& out, bool required = true);
    void SpriteList(std::string_view name, std::vector<std::string>& out, bool required = true);

    // A nested object read by a function of its own reader.
    void Object(std::string_view name, const std::function<void(JsonObjectReader&)>& read, bool required = true);

    // A list of objects; read(reader, element) fills each element.
    template <typename T>
    void List(std::string_view name, std::vector<T>& out, const std::function<void(JsonObjectReader&, T&)>& read,
              bool required = true)
    {
        const nlohmann::json* array = Array(name, required);
        if (array == nullptr)
        {
            return;
        }
        out.clear();
        out.reserve(array->size());
        std::string base = MemberPointer(name);
        for (std::size_t i = 0; i < array->size(); ++i)
        {
            T element{};
            {
                JsonObjectReader reader(_context, (*array)[i], base + "/" + std::to_string(i));
                if (reader.IsObject())
                {
                    read(reader, element);
                }
            }
            out.push_back(std::move(element));
        }
    }

    // The member if present (marking it read); a missing required member is reported.
    const nlohmann::json* Member(std::string_view name, bool required);
    // The member if it is an array; reports a missing or non-array member.
    const nlohmann::json* Array(std::string_view name, bool required);

    // Parses a colour text "#RRGGBB" or "#RRGGBBAA".
    static std::optional<SpriteColor> ParseColor(std::string_view text);
    // Escapes a member name for a JSON pointer ("~" and "/").
    static std::string EscapePointerToken(std::string_view token);

private:
    // Reads an enumeration written by its name: `what` says what was expected ("an item kind
    // name"), `unknown` names the kind of thing in the message for a name that is not known.
    template <typename T, typename Parse>
    void ByName(std::string_view name, T& out, bool required, const char* what, const char* unknown,
                Parse parse);

    JsonReadContext& _context;
    const nlohmann::json& _value;
    std::string _pointer;
    std::set<std::string, std::less<>> _read;
};

} // namespace Hearthly::Merge::Config
