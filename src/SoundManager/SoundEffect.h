#pragma once

#include <array>
#include <string_view>

namespace Hearthly::Merge
{

// The short sounds the game plays over the music. Each is a clip of the content pack,
// "sounds/<name>.wav", loaded under its name.
enum class SoundEffect
{
    Merge,
    Produce,
    Coin,
    Refusal,
    LevelUp,
    Unlock,
    Tap,
};

inline constexpr std::array<SoundEffect, 7> AllSoundEffects = {
    SoundEffect::Merge,  SoundEffect::Produce, SoundEffect::Coin, SoundEffect::Refusal,
    SoundEffect::LevelUp, SoundEffect::Unlock, SoundEffect::Tap,
};

constexpr std::string_view SoundEffectName(SoundEffect effect)
{
    switch (effect)
    {
    case SoundEffect::Merge:
        return "merge";
    case SoundEffect::Produce:
        return "produce";
    case SoundEffect::Coin:
        return "coin";
    case SoundEffect::Refusal:
        return "refusal";
    case SoundEffect::LevelUp:
        return "levelup";
    case SoundEffect::Unlock:
        return "unlock";
    case SoundEffect::Tap:
        return "tap";
    }
    return "";
}

} // namespace Hearthly::Merge
