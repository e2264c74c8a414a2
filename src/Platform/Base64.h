#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Hearthly::Platform
{

// Standard base64 (RFC 4648, with padding), as HTTP Basic authorisation uses it.
class Base64
{
public:
    Base64() = delete;
    static std::string Encode(std::string_view bytes);
    // nullopt for anything that is not padded standard base64.
    static std::optional<std::string> Decode(std::string_view text);
};

} // namespace Hearthly::Platform
