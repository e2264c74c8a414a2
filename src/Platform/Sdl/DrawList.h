#pragma once

#include "Platform/IRenderer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{

// A frame's draws, kept until the frame ends, with a running hash of everything they say: a
// frame that says exactly what the last drawn one said leaves the screen as it is, so a board at
// rest costs the software renderer nothing. Its buffers keep their size from frame to frame, so
// recording allocates nothing once warm.
class DrawList
{
public:
    enum class Op : uint8_t
    {
        Clear,
        FillRect,
        DrawRect,
        DrawLine,
        DrawSprite,
        DrawText,
        PushClip,
        PopClip,
        BeginLayer,
        EndLayer,
        DrawLayer,
    };

    struct Command
    {
        Op Kind = Op::Clear;
        // The shape's rectangle, a line's ends (X, Y to W, H), a clip or a sprite's or text's box.
        RectF Rect;
        Color Colour;
        float Thickness = 0;
        float Radius = 0;
        SpriteStyle Sprite;
        TextStyle Text;
        int Layer = 0;
        // A sprite's name or a text, in the list's own characters.
        uint32_t StringAt = 0;
        uint32_t StringLength = 0;
        // Of everything above and the string: equal draws have equal hashes.
        uint64_t Hash = 0;
    };

    DrawList();

    void Reset();
    void Add(const Command& command, std::string_view text = {});
    // The text or sprite name of one of the list's commands.
    std::string_view StringOf(const Command& command) const
    {
        return std::string_view(_strings).substr(command.StringAt, command.StringLength);
    }
    const std::vector<Command>& Commands() const { return _commands; }
    // Equal lists have equal hashes; mixed with anything else the frame depends on by Mix.
    uint64_t Hash() const { return _hash; }
    void Mix(uint64_t value) { _hash = Combine(_hash, value); }
    static uint64_t Combine(uint64_t hash, uint64_t value)
    {
        // Eight bytes at once: a multiply per word is plenty to tell draws apart.
        hash = (hash ^ value) * 0x100000001b3ull;
        return hash ^ (hash >> 29);
    }
    static uint64_t CombineFloat(uint64_t hash, float value);
    // The hash a command with that string gets.
    static uint64_t HashOf(const Command& command, std::string_view text);

private:

    std::vector<Command> _commands;
    std::string _strings;
    uint64_t _hash = 0;
};

} // namespace Hearthly::Platform
