/*
 * Makes random tokens, ids and names, and hashes and compares credentials. The three generators
 * share one OpenSSL wrapper and return an empty string when it fails, so callers must test for
 * that. Nothing is kept between calls.
 */
#include "Secrets.h"

#include "Platform/Base64.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>

namespace Hearthly::Server
{

namespace
{

bool RandomBytes(unsigned char* out, size_t count)
{
    return RAND_bytes(out, static_cast<int>(count)) == 1;
}

} // namespace

std::string Secrets::NewToken()
{
    std::array<unsigned char, 32> bytes{};
    if (!RandomBytes(bytes.data(), bytes.size()))
        return {};
    std::string text = Platform::Base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    for (char& c : text)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    // 32 bytes encode to 44 characters ending in one '=', so 43 remain.
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

std::string Secrets::NewUserId()
{
    std::array<unsigned char, 16> bytes{};
    if (!RandomBytes(bytes.data(), bytes.size()))
        return {};
    // Only the top bits are fixed: 0xab becomes 0x4b here, and 0xff becomes 0xbf in the next line.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        // Each byte gives two digits, so the hyphens split the text 8-4-4-4-12.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += Hex[bytes[i] >> 4];
        text += Hex[bytes[i] & 0x0f];
    }
    return text;
}

std::string Secrets::NewUserName()
{
    static constexpr std::string_view Alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, 10> bytes{};
    if (!RandomBytes(bytes.data(), bytes.size()))
        return {};
    std::string name = "player-";
    // Bytes 252 to 255 wrap round to a, b, c and d, which come up 8 times in 256 instead of 7.
    for (unsigned char b : bytes)
        name += Alphabet[b % Alphabet.size()]; // 256 % 36 bias is harmless for a display name
    return name;
}

std::string Secrets::Sha256Hex(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i)
    {
        text += Hex[digest[i] >> 4];
        text += Hex[digest[i] & 0x0f];
    }
    return text;
}

bool Secrets::ConstantTimeEquals(std::string_view a, std::string_view b)
{
    // The size test comes first because CRYPTO_memcmp reads a.size() bytes of both texts.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace Hearthly::Server
