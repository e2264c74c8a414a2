/*
 * Looks for a saves folder that belongs to another version.
 */
#include "SavesFolderVersions.h"

#include "Core/VersionProvider.h"
#include "Platform/Files.h"

namespace Hearthly::Merge::App
{

bool SavesFolderVersions::HasEarlierVersions() const
{
    // With an empty path, "Saves" would be looked up relative to the working directory.
    if (_dataFolder.empty())
    {
        return false;
    }
    for (const std::string& folder : Platform::Files::ListDirectories(_dataFolder / "Saves"))
    {
        if (folder != VersionProvider::Version)
        {
            return true;
        }
    }
    return false;
}

} // namespace Hearthly::Merge::App
