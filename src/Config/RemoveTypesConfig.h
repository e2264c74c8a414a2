#pragma once

#include "Config/IRemoveTypesConfig.h"

namespace Hearthly::Merge::Config
{

// The icon of each kind of removal.
class RemoveTypesConfig : public IRemoveTypesConfig
{
public:
    std::string _saleSprite;
    std::string _trashSprite;
    std::string _unpackSprite;
    std::string _profileSprite;
    std::string _storageButton;

    // Sale, MoveFromStorage and any other value show the sale icon.
    const std::string& GetRemoveTypeSprite(RemoveType removeType) const override;
};

} // namespace Hearthly::Merge::Config
