#pragma once

#include "GameLoader/IUserIdSource.h"

#include <string>

namespace Hearthly::Platform
{
class IKeyValueStore;
}

namespace Hearthly::Merge::App
{

// The player's user id until the game server's login exists: a random id made on the first
// start and kept in the device's key-value store under "deviceId".
class DeviceId final : public IUserIdSource
{
public:
    static constexpr const char* Key = "deviceId";

    explicit DeviceId(Platform::IKeyValueStore& store) : _id(GetOrCreate(store)) {}

    std::string GetUserId() const override { return _id; }

    // The stored id, or a new one (stored and flushed). Never empty.
    static std::string GetOrCreate(Platform::IKeyValueStore& store);
    // 32 lower-case hexadecimal digits from the system's entropy source.
    static std::string Generate();

private:
    std::string _id;
};

} // namespace Hearthly::Merge::App
