/*
 * Formats one problem as a single line and appends it to the list.
 */
#include "Config/ContentProblems.h"

namespace Hearthly::Merge::Config
{

void ContentProblems::Add(std::string_view file, std::string_view place, std::string_view what)
{
    std::string line;
    // The 4 covers the two ": " separators.
    line.reserve(file.size() + place.size() + what.size() + 4);
    line.append(file).append(": ").append(place.empty() ? "/" : place).append(": ").append(what);
    _lines.push_back(std::move(line));
}

} // namespace Hearthly::Merge::Config
