/*
 * Wraps a list owned by the caller, so added lines show up there at once and the list must outlive
 * this object.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Merge::Config
{

// Collects problem lines "<file>: <place>: <what>".
class ContentProblems
{
public:
    explicit ContentProblems(std::vector<std::string>& lines) : _lines(lines) {}

    void Add(std::string_view file, std::string_view place, std::string_view what);
    // Includes lines that were in the list before this object was built.
    std::size_t Count() const { return _lines.size(); }

private:
    std::vector<std::string>& _lines;
};

} // namespace Hearthly::Merge::Config
