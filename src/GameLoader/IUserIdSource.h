#pragma once

#include <string>

namespace Hearthly::Merge
{

// Where the loader reads the player's user id (the save system's account, once it has one).
class IUserIdSource
{
public:
    virtual ~IUserIdSource() = default;
    // Empty until the id is known.
    virtual std::string GetUserId() const = 0;
};

} // namespace Hearthly::Merge
