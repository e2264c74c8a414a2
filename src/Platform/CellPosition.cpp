/*
 * Prints a cell as text: x 3, y -1, z 0 gives "(3, -1, 0)".
 */
#include "Platform/CellPosition.h"

#include <ostream>

namespace Hearthly::Platform
{

std::ostream& operator<<(std::ostream& out, const CellPosition& cell)
{
    return out << '(' << cell.x << ", " << cell.y << ", " << cell.z << ')';
}

} // namespace Hearthly::Platform
