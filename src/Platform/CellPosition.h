#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>

namespace Hearthly::Platform
{

// An integer cell of the tile map: x is the column, y the row (y + 1 is the
// cell above), z is 0 on the board. Ordered by x, then y, then z.
struct CellPosition
{
    int x = 0;
    int y = 0;
    int z = 0;

    friend constexpr bool operator==(const CellPosition&, const CellPosition&) = default;
    friend constexpr auto operator<=>(const CellPosition&, const CellPosition&) = default;
};

std::ostream& operator<<(std::ostream& out, const CellPosition& cell);

} // namespace Hearthly::Platform

template <>
struct std::hash<Hearthly::Platform::CellPosition>
{
    std::size_t operator()(const Hearthly::Platform::CellPosition& cell) const noexcept
    {
        // Mixes the three parts so that neighbouring cells spread over the buckets.
        std::size_t h = static_cast<std::size_t>(static_cast<unsigned>(cell.x));
        h = h * 0x9E3779B97F4A7C15ull + static_cast<unsigned>(cell.y);
        h = h * 0x9E3779B97F4A7C15ull + static_cast<unsigned>(cell.z);
        return h ^ (h >> 29);
    }
};
