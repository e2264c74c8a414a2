#pragma once

#include "SaveSystem/SavedCellItem.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Hearthly::Merge::Config
{
class IChestsConfig;
class IConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{
class CellItem;
class CellItemFactory;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Save
{

// Reads saved cell items (board file, storehouse record, pots) and rebuilds them as fresh items.
// Saves are untrusted: an item is read completely and checked before anything is built — a known
// kind, attributes only from the fixed table of type tags, numbers in range, a bounded nesting of
// locked items — and the first problem rejects it with a message naming the place.
class CellItemJsonReader
{
public:
    // Locked items inside locked items, at most this deep (the game itself makes one level).
    static constexpr int MaxLockDepth = 3;
    static constexpr size_t MaxAttributes = 32;

    // Called for a restored pot item, so the pots model can point at it again; may be empty.
    using PotRestored = std::function<void(const std::shared_ptr<CellItem>&)>;

    CellItemJsonReader(const Config::IConfig& config, const Config::IChestsConfig& chests);

    // The fixed table of type tags; nullopt for any other text.
    static std::optional<SavedAttributeType> TypeFromTag(std::string_view tag);

    // Reads one item object; on failure returns null and sets problem ("<path>: <what>").
    std::shared_ptr<SavedCellItem> Read(const nlohmann::json& item, const std::string& path,
                                        std::string& problem, int depth = 0) const;

    // A fresh item of the saved kind with exactly the saved attributes, restored in the game's
    // order; a producing workshop continues at once, its time away counted from its SaveTime.
    static std::shared_ptr<CellItem> Restore(const SavedCellItem& saved, CellItemFactory& factory,
                                             const PotRestored& potRestored = {});

private:
    bool ReadAttribute(const nlohmann::json& attribute, const std::string& path, ItemId id,
                       SavedAttribute& out, std::string& problem, int depth) const;

    const Config::IConfig& _config;
    const Config::IChestsConfig& _chests;
};

} // namespace Hearthly::Merge::Save
