// The readers of the saved records on any text; the first byte picks the record.
#include "FuzzBoardWorld.h"
#include "SaveSystem/PlayerStatsJsonReader.h"
#include "SaveSystem/SmallRecordsJson.h"
#include "SaveSystem/StorehouseJson.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The input is split in two: the first byte chooses a reader and the rest is its text. Records
// that parse go one step further where there is a next step, so restoring items and computing
// energy run on odd but accepted values too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Hearthly::Merge;
    // An empty input has no byte to choose by, and size - 1 would wrap round to a huge length.
    if (size == 0)
        return 0;
    auto& world = Fuzz::FuzzBoardWorld::Get();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    // A byte of 7 gives 7 % 5 = 2, the content unlocker; 4 and 9 both reach the default.
    switch (data[0] % 5)
    {
    case 0:
        if (auto stats = Save::PlayerStatsJsonReader::Read(text, "fuzz", error))
            (void)Save::PlayerStatsJsonReader::EnergyAfter(*stats, world.Clock.LocalNow());
        break;
    case 1:
        if (auto items = Save::StorehouseJson::Read(text, "fuzz", world.Items, error))
            for (const auto& item : *items)
                (void)Save::CellItemJsonReader::Restore(*item, world.Factories.CellItems);
        break;
    case 2: (void)Save::SmallRecordsJson::ReadContentUnlocker(text, "fuzz", error); break;
    case 3: (void)Save::SmallRecordsJson::ReadGridAppearance(text, "fuzz", error); break;
    default: (void)Save::SmallRecordsJson::ReadSounds(text, "fuzz", error); break;
    }
    // The world outlives this call, so it is reset before the next input uses it.
    world.Reset();
    return 0;
}
