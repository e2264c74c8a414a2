/*
 * Prints vectors as parenthesised, comma-separated components, so Vector2{1, 2} comes out as (1,
 * 2) under the stream's default number format.
 */
#include "Platform/Vector.h"

#include <ostream>

namespace Hearthly::Platform
{

std::ostream& operator<<(std::ostream& out, const Vector2& v)
{
    return out << '(' << v.x << ", " << v.y << ')';
}

std::ostream& operator<<(std::ostream& out, const Vector3& v)
{
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

} // namespace Hearthly::Platform
