#pragma once

#include <string>
#include <string_view>

namespace Hearthly::Platform
{

// The information and error log. Lines are plain texts; callers format them
// with the fixed texts the game uses ("Can not find config for {0}").
class ILog
{
public:
    virtual ~ILog() = default;
    virtual void Info(std::string_view line) = 0;
    virtual void Error(std::string_view line) = 0;
};

} // namespace Hearthly::Platform
