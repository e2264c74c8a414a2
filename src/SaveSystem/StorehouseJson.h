#pragma once

#include "SaveSystem/SavedCellItem.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Merge
{
class ICellItem;
}

namespace Hearthly::Merge::Save
{

class CellItemJsonReader;

// The storehouse record: an indented array of cell items without their own type tag (a list of
// their own class), attributes tagged, dates in the script form new Date(n).
class StorehouseJson
{
public:
    StorehouseJson() = delete;

    static constexpr size_t MaxItems = 10'000;

    static std::string Write(const std::vector<std::shared_ptr<ICellItem>>& items);
    static std::optional<std::vector<std::shared_ptr<SavedCellItem>>> Read(std::string_view text,
                                                                           std::string_view source,
                                                                           const CellItemJsonReader& reader,
                                                                           std::string& error);
};

} // namespace Hearthly::Merge::Save
