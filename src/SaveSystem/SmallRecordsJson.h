/*
 * Declares paired writers and readers for three small records. Each reader returns nothing and
 * sets error when it refuses a text; source is the name put at the front of its messages. Applying
 * the value is left to the caller.
 */
#pragma once

#include "GridItemsAppearanceChecker/GridItemsAppearanceCheckerModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Hearthly::Merge
{
class IContentUnlocker;
class ISoundManager;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Save
{

// The compact records of the content unlocker, the appeared kinds and the sound switches.
class SmallRecordsJson
{
public:
    SmallRecordsJson() = delete;

    struct SoundSwitches
    {
        // These defaults are what a record lacking the members reads as: {} gives sound off and
        // music on.
        bool IsSoundEnabled = false;
        bool IsMusicEnabled = true;
    };

    static std::string WriteContentUnlocker(const IContentUnlocker& unlocker);
    // The count of unlocked storage slots.
    static std::optional<int32_t> ReadContentUnlocker(std::string_view text, std::string_view source,
                                                      std::string& error);

    static std::string WriteGridAppearance(const GridItemsAppearance::GridItemsAppearanceCheckerModel& model);
    // Entries come back in the order of the text, and duplicates are kept.
    static std::optional<GridItemsAppearance::GridItemsAppearanceCheckerModel>
    ReadGridAppearance(std::string_view text, std::string_view source, std::string& error);

    static std::string WriteSounds(const ISoundManager& sound);
    static std::optional<SoundSwitches> ReadSounds(std::string_view text, std::string_view source,
                                                   std::string& error);
};

} // namespace Hearthly::Merge::Save
