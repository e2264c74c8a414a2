#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Hearthly::Server
{

// Tokens, hashes and comparisons for credentials. Randomness comes from OpenSSL's generator.
class Secrets
{
public:
    Secrets() = delete;

    // 32 random bytes in unpadded base64url (43 characters); empty if the generator fails.
    static std::string NewToken();
    // A random version-4 UUID in its usual text form.
    static std::string NewUserId();
    // A random user name: "player-" and ten lower-case letters and digits.
    static std::string NewUserName();
    // SHA-256 in lower-case hexadecimal.
    static std::string Sha256Hex(std::string_view bytes);
    // Takes the same time for any two texts of the same length.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

} // namespace Hearthly::Server
