#pragma once

#include <string>

namespace Hearthly::Merge
{

// The system clipboard.
class IClipboard
{
public:
    virtual ~IClipboard() = default;
    virtual void SetText(const std::string& text) = 0;
};

} // namespace Hearthly::Merge
