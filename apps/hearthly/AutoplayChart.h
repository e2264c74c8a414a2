#pragma once

#include "AutoplayReport.h"

#include <string>

namespace Hearthly::Merge::App
{

// Draws the level, coins, gems and energy of an autoplayed game over play time into a PNG, each
// line scaled to its own maximum.
class AutoplayChart
{
public:
    AutoplayChart() = delete;
    // An empty text on success, otherwise what went wrong.
    static std::string Save(const std::vector<AutoplayReport::Sample>& samples, const std::string& path);
};

} // namespace Hearthly::Merge::App
