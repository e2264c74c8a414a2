/*
 * Maps a kind of removal to one of the stored sprite names. The result refers to a member, so it
 * lives as long as the config.
 */
#include "Config/RemoveTypesConfig.h"

namespace Hearthly::Merge::Config
{

const std::string& RemoveTypesConfig::GetRemoveTypeSprite(RemoveType removeType) const
{
    switch (removeType)
    {
    case RemoveType::Trash:
        return _trashSprite;
    case RemoveType::Unpack:
        return _unpackSprite;
    case RemoveType::Profile:
        return _profileSprite;
    case RemoveType::MoveToStorage:
        return _storageButton;
    default:
        return _saleSprite;
    }
}

} // namespace Hearthly::Merge::Config
