#pragma once

#include <span>
#include <string_view>

namespace Hearthly::Merge::Config
{

// The term keys the game itself shows (messages, labels), which every language table must hold.
class GameTermKeys
{
public:
    GameTermKeys() = delete;
    static std::span<const std::string_view> All();
};

} // namespace Hearthly::Merge::Config
