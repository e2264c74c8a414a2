#pragma once

#include <string_view>

namespace Hearthly::Merge
{

// The version of the stored data. Every key and folder of this data layout carries it, so a new
// layout simply does not find the old state.
class VersionProvider
{
public:
    VersionProvider() = delete;
    static constexpr std::string_view Version = "1.07";
};

} // namespace Hearthly::Merge
