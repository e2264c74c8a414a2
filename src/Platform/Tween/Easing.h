#pragma once

#include "Platform/Tween/Ease.h"

namespace Hearthly::Platform
{

class Easing
{
  public:
    // The eased progress for t in 0..1 (t outside is clamped). Every curve gives 0 at 0 and 1 at 1.
    static float Evaluate(Ease ease, float t);
};

} // namespace Hearthly::Platform
