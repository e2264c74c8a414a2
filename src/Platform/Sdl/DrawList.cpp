/*
 * Records a frame's draws as a flat list and hashes them along the way. Add() copies the command,
 * appends its text to one shared buffer, gives the command its own hash and folds that into the
 * frame's hash. Commands refer to text by offset and length, not by pointer, so the buffer can
 * grow while recording. Reset() starts the next list and ends the use of views from StringOf().
 */
#include "Platform/Sdl/DrawList.h"

#include <bit>

namespace Hearthly::Platform
{

namespace
{
constexpr uint64_t Seed = 0xcbf29ce484222325ull;
constexpr uint64_t Prime = 0x100000001b3ull;
} // namespace

DrawList::DrawList()
{
    _commands.reserve(1024);
    _strings.reserve(16 * 1024);
    Reset();
}

void DrawList::Reset()
{
    _commands.clear();
    _strings.clear();
    _hash = Seed;
}

uint64_t DrawList::CombineFloat(uint64_t hash, float value)
{
    // -0 and 0 draw the same.
    return Combine(hash, value == 0.0f ? 0u : std::bit_cast<uint32_t>(value));
}

void DrawList::Add(const Command& command, std::string_view text)
{
    Command& added = _commands.emplace_back(command);
    // Read before the append below, so it is where this text starts: after 10 stored bytes, a
    // 3-byte text gets offset 10 and length 3.
    added.StringAt = static_cast<uint32_t>(_strings.size());
    added.StringLength = static_cast<uint32_t>(text.size());
    // HashOf() leaves StringAt out, so the same draw hashes alike wherever its text lands in the
    // buffer.
    added.Hash = HashOf(command, text);
    _strings.append(text);
    Mix(added.Hash);
}

uint64_t DrawList::HashOf(const Command& command, std::string_view text)
{
    uint64_t h = Seed;
    // This local Mix feeds h; the member of the same name feeds the frame's hash.
    const auto Mix = [&h](uint64_t value) { h = Combine(h, value); };
    const auto MixFloat = [&h](float value) { h = CombineFloat(h, value); };
    const auto MixRect = [&MixFloat](const RectF& r) {
        MixFloat(r.X);
        MixFloat(r.Y);
        MixFloat(r.W);
        MixFloat(r.H);
    };
    const auto MixColour = [&h](Color colour) {
        // One word per colour: R 1, G 2, B 3, A 4 becomes 0x04030201.
        h = Combine(h, static_cast<uint64_t>(colour.R) | static_cast<uint64_t>(colour.G) << 8 |
                           static_cast<uint64_t>(colour.B) << 16 | static_cast<uint64_t>(colour.A) << 24);
    };
    // Kind fills the low byte and Layer the 32 bits above it, so different pairs give different
    // words.
    Mix(static_cast<uint64_t>(command.Kind) | static_cast<uint64_t>(static_cast<uint32_t>(command.Layer)) << 8);
    // A field not mixed for its kind can change without the hash noticing, so anything new that
    // affects a draw must be added here.
    switch (command.Kind)
    {
    case Op::Clear:
        MixColour(command.Colour);
        break;
    case Op::FillRect:
    case Op::DrawRect:
    case Op::DrawLine:
        MixRect(command.Rect);
        MixColour(command.Colour);
        MixFloat(command.Thickness);
        MixFloat(command.Radius);
        break;
    case Op::DrawSprite:
        MixRect(command.Rect);
        MixColour(command.Sprite.Tint);
        MixFloat(command.Sprite.Alpha);
        MixFloat(command.Sprite.RotationDeg);
        Mix(static_cast<uint64_t>(command.Sprite.FlipX) | static_cast<uint64_t>(command.Sprite.FlipY) << 1);
        break;
    case Op::DrawText:
        MixRect(command.Rect);
        MixFloat(command.Text.Size);
        MixColour(command.Text.Colour);
        Mix(static_cast<uint64_t>(command.Text.Align) | static_cast<uint64_t>(command.Text.VAlign) << 8 |
            static_cast<uint64_t>(command.Text.Bold) << 16);
        MixFloat(command.Text.WrapWidth);
        break;
    case Op::PushClip:
        MixRect(command.Rect);
        break;
    case Op::PopClip:
    case Op::BeginLayer:
    case Op::EndLayer:
    case Op::DrawLayer:
        break;
    }
    // The string, eight bytes at a time.
    Mix(text.size());
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8)
    {
        uint64_t word = 0;
        for (size_t b = 0; b < 8; ++b)
        {
            // The cast to uint8_t keeps a char above 0x7F from sign-extending over the other
            // bytes.
            word |= static_cast<uint64_t>(static_cast<uint8_t>(text[i + b])) << (8 * b);
        }
        Mix(word);
    }
    uint64_t rest = 0;
    for (size_t b = 0; i + b < text.size(); ++b)
    {
        rest |= static_cast<uint64_t>(static_cast<uint8_t>(text[i + b])) << (8 * b);
    }
    // An 11-byte text leaves 3 bytes here. The length mixed in earlier tells a short tail from one
    // ending in zero bytes.
    Mix(rest);
    return h;
}

} // namespace Hearthly::Platform
