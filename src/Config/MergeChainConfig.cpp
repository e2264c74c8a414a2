/*
 * Finds the first chain that holds an item and returns a copy of its tail for a panel to show. The
 * chains themselves change on the way: each scanned one gets its entries renumbered.
 */
#include "Config/MergeChainConfig.h"

#include "Core/ItemIdHelpers.h"

namespace Hearthly::Merge::Config
{

std::optional<std::vector<Item>> MergeChainConfig::GetChainFor(ItemId itemId, int32_t level)
{
    const bool compareLevel = ItemIdHelpers::HasLevel(itemId);
    for (MergeChain& chain : Chains)
    {
        // Numbered before the copy is made, so the returned entries carry their place in the whole
        // chain.
        int32_t number = 1;
        for (Item& entry : chain.Chain)
        {
            entry.PositionInChain = number++;
        }

        int32_t position = 1;
        for (const Item& entry : chain.Chain)
        {
            const bool matches = entry.Id == itemId && (!compareLevel || entry.Level == level);
            if (!matches)
            {
                ++position;
                continue;
            }
            // The panel has five slots: the window keeps the match among the first five for
            // positions up to 13.
            const auto length = chain.Chain.size();
            std::size_t start = 0;
            // At position 7 of 12 the copy starts at index 4 and holds entries 5 to 12.
            if (length > 5 && position > 4)
            {
                start = position <= 9 ? 4 : 8;
            }
            return std::vector<Item>(chain.Chain.begin() + static_cast<std::ptrdiff_t>(start), chain.Chain.end());
        }
    }
    return std::nullopt;
}

} // namespace Hearthly::Merge::Config
