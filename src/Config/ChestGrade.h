#pragma once

#include "Config/DropResource.h"

#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

// A chest of one level: its picture and what it contains.
struct ChestGrade
{
    std::string Sprite;
    std::vector<DropResource> DropResources;
};

} // namespace Hearthly::Merge::Config
