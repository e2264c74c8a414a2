#pragma once

namespace Hearthly::Merge::Ui
{

// A point of a rectangle: where a widget is pinned to its parent.
enum class Anchor
{
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

} // namespace Hearthly::Merge::Ui
