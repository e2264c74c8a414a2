#include "ScratchFolder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace Hearthly::Merge::App
{

ScratchFolder::ScratchFolder()
{
    // A private folder with an unguessable name (mkdtemp), so nobody else's files are touched.
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "hearthly-headless-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
    {
        _path = pattern;
    }
}

ScratchFolder::~ScratchFolder()
{
    if (!_path.empty())
    {
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
}

} // namespace Hearthly::Merge::App
