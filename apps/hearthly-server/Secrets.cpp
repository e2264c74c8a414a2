#include "Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>

namespace Hearthly::Server
{

namespace
{

constexpr std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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
    std::string text = EncodeBase64(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    for (char& c : text)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

std::string Secrets::NewUserId()
{
    std::array<unsigned char, 16> bytes{};
    if (!RandomBytes(bytes.data(), bytes.size()))
        return {};
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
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
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Secrets::EncodeBase64(std::string_view bytes)
{
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3)
    {
        const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        out += Base64Alphabet[(n >> 18) & 63];
        out += Base64Alphabet[(n >> 12) & 63];
        out += Base64Alphabet[(n >> 6) & 63];
        out += Base64Alphabet[n & 63];
    }
    if (i + 1 == bytes.size())
    {
        const uint32_t n = uint8_t(bytes[i]) << 16;
        out += Base64Alphabet[(n >> 18) & 63];
        out += Base64Alphabet[(n >> 12) & 63];
        out += "==";
    }
    else if (i + 2 == bytes.size())
    {
        const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        out += Base64Alphabet[(n >> 18) & 63];
        out += Base64Alphabet[(n >> 12) & 63];
        out += Base64Alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Secrets::DecodeBase64(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    for (size_t i = 0; i < text.size(); i += 4)
    {
        uint32_t n = 0;
        int padding = 0;
        for (size_t j = 0; j < 4; ++j)
        {
            const char c = text[i + j];
            if (c == '=' && i + 4 == text.size() && j >= 2)
            {
                ++padding;
                n <<= 6;
                continue;
            }
            if (padding > 0)
                return std::nullopt;
            const size_t value = Base64Alphabet.find(c);
            if (value == std::string_view::npos)
                return std::nullopt;
            n = (n << 6) | static_cast<uint32_t>(value);
        }
        out += static_cast<char>((n >> 16) & 0xff);
        if (padding < 2)
            out += static_cast<char>((n >> 8) & 0xff);
        if (padding < 1)
            out += static_cast<char>(n & 0xff);
    }
    return out;
}

} // namespace Hearthly::Server
