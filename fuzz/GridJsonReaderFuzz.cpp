// The board reader on any text: a board file (first byte even) or the server's board object. What
// reads well is rebuilt on a board and run for a few seconds of game time.
#include "FuzzBoardWorld.h"
#include "SaveSystem/GridJsonReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Hearthly::Merge;
    auto& world = Fuzz::FuzzBoardWorld::Get();
    const Save::GridJsonReader reader(world.Items);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const bool server = size > 0 && (data[0] & 1) != 0;
    auto cells = server ? reader.ReadServerObject(text, "fuzz", error) : reader.Read(text, "fuzz", error);
    if (cells)
        Save::GridJsonReader::Build(*cells, world.Board, world.Factories.CellItems);
    world.Reset();
    return 0;
}
