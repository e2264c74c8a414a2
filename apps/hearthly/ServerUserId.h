#pragma once

#include "GameLoader/IUserIdSource.h"

#include <functional>
#include <string>

namespace Hearthly::Merge::App
{

// The user id the loader shows: the one the game server gave, read through a function (the save
// system comes later in the composition than the loader's wiring). Empty while offline.
class ServerUserId final : public IUserIdSource
{
public:
    explicit ServerUserId(std::function<std::string()> read) : _read(std::move(read)) {}
    std::string GetUserId() const override { return _read ? _read() : std::string(); }

private:
    std::function<std::string()> _read;
};

} // namespace Hearthly::Merge::App
