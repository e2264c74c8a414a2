#include "DeviceId.h"

#include "Platform/IKeyValueStore.h"

#include <random>

namespace Hearthly::Merge::App
{

namespace
{
bool IsValid(const std::string& id)
{
    if (id.empty() || id.size() > 64)
    {
        return false;
    }
    for (char c : id)
    {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
        if (!ok)
        {
            return false;
        }
    }
    return true;
}
} // namespace

std::string DeviceId::GetOrCreate(Platform::IKeyValueStore& store)
{
    // A stored id that is not an id (edited by hand, damaged) is replaced: it is shown on screen
    // and copied to the clipboard, so it must stay plain text.
    std::string id = store.GetString(Key);
    if (IsValid(id))
    {
        return id;
    }
    id = Generate();
    store.SetString(Key, id);
    store.Flush();
    return id;
}

std::string DeviceId::Generate()
{
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device entropy;
    std::string id;
    id.reserve(32);
    for (int i = 0; i < 8; ++i)
    {
        uint32_t word = entropy();
        for (int j = 0; j < 4; ++j)
        {
            id.push_back(digits[word & 0xF]);
            word >>= 4;
        }
    }
    return id;
}

} // namespace Hearthly::Merge::App
