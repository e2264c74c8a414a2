#pragma once

#include "Platform/Vector.h"

#include <array>

namespace Hearthly::Merge::Config
{

// Presentation settings of the tutorial scripts.
struct TutorialConfig
{
    // Red, green, blue, alpha of board items outside the current step.
    std::array<float, 4> _inactiveElementColor{1.0f, 1.0f, 1.0f, 0.35f};
    float _handMovingSpeed = 1.0f;
    float HandSpeedForStorageTutorial = 1.0f;
    Platform::Vector3 ButtonStoragePosition{};

    const std::array<float, 4>& InactiveTutorialElementColor() const { return _inactiveElementColor; }
    float HandMovingSpeed() const { return _handMovingSpeed; }
};

} // namespace Hearthly::Merge::Config
