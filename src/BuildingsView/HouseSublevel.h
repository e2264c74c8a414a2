#pragma once

#include "Platform/Vector.h"

#include <array>

namespace Hearthly::Platform
{
class ICamera;
class IRenderer;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class BuildingConfig;

// The stars of a house: five marks under its picture, the first Subgrade of them lit.
class HouseSublevel
{
public:
    static constexpr size_t StarsCount = 5;

    HouseSublevel(const BuildingConfig& buildingConfig, Platform::Vector3 position);

    // Every frame: star i is shown exactly when i is below the house's star count.
    void Refresh();
    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera) const;

    bool IsStarShown(size_t star) const { return _stars[star]; }

private:
    const BuildingConfig& _buildingConfig;
    Platform::Vector3 _position;
    std::array<bool, StarsCount> _stars{};
};

} // namespace Hearthly::Merge
