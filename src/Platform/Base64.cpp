/*
 * Converts between raw bytes and base64 text by packing three bytes into a 24-bit number and
 * splitting it into four 6-bit indexes into Alphabet. Encode pads a short last group with '='.
 * Decode reverses the packing and rejects malformed text instead of skipping over it.
 */
#include "Platform/Base64.h"

#include <cstdint>

namespace Hearthly::Platform
{

namespace
{
constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
} // namespace

std::string Base64::Encode(std::string_view bytes)
{
    std::string out;
    size_t i = 0;
    // Writing the test as i + 2 < size avoids the unsigned wrap that size - 2 would give on short
    // input.
    for (; i + 2 < bytes.size(); i += 3)
    {
        // The uint8_t casts matter where char is signed: a byte of 0x80 or above would otherwise
        // extend its sign over the other bytes.
        const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        out += Alphabet[(n >> 18) & 63];
        out += Alphabet[(n >> 12) & 63];
        out += Alphabet[(n >> 6) & 63];
        out += Alphabet[n & 63];
    }
    if (i + 1 == bytes.size())
    {
        // One byte left gives 8 bits, filled up with zeros to two characters: "M" (77) gives
        // indexes 19 and 16, so "TQ==".
        const uint32_t n = uint8_t(bytes[i]) << 16;
        out += Alphabet[(n >> 18) & 63];
        out += Alphabet[(n >> 12) & 63];
        out += "==";
    }
    else if (i + 2 == bytes.size())
    {
        const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        out += Alphabet[(n >> 18) & 63];
        out += Alphabet[(n >> 12) & 63];
        out += Alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text)
{
    // Empty text passes this test and decodes to an empty string, not nullopt.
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
            // Padding counts only in the last two places of the final group; elsewhere '=' fails
            // the alphabet lookup.
            if (c == '=' && i + 4 == text.size() && j >= 2)
            {
                ++padding;
                n <<= 6;
                continue;
            }
            // A character after padding is an error, as in "TQ=A".
            if (padding > 0)
                return std::nullopt;
            const size_t value = Alphabet.find(c);
            if (value == std::string_view::npos)
                return std::nullopt;
            n = (n << 6) | static_cast<uint32_t>(value);
        }
        // Each '=' means one byte fewer: "TQ==" has padding 2 and yields only "M".
        out += static_cast<char>((n >> 16) & 0xff);
        if (padding < 2)
            out += static_cast<char>((n >> 8) & 0xff);
        if (padding < 1)
            out += static_cast<char>(n & 0xff);
    }
    return out;
}

} // namespace Hearthly::Platform
