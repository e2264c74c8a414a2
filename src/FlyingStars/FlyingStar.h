#pragma once

#include "Platform/Tween/TweenHandle.h"
#include "Platform/Vector.h"

namespace Hearthly::Merge::FlyingStars
{

// The picture of a star on its way to its cell; the spawner moves it.
struct FlyingStar
{
    Platform::Vector3 Position;
    Platform::TweenHandle Flight;
};

} // namespace Hearthly::Merge::FlyingStars
