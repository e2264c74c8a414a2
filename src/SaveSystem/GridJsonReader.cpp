/*
 * Rebuilds a board in two stages: text first becomes a vector of plain SavedCell values, and only
 * Build touches a Grid. Read and ReadServerObject differ in the wrapping they expect and share
 * ReadArray, which checks the structure cell by cell and hands each item to the
 * CellItemJsonReader. A structural problem rejects the whole text, while an unreadable item is
 * lost alone. Fits compares parsed cells with the scene's map and changes nothing, so it belongs
 * between reading and Build, which makes no such comparison itself.
 */
#include "SaveSystem/GridJsonReader.h"

#include "GameModel/Cell.h"
#include "GameModel/CellItem.h"
#include "GameModel/Grid.h"
#include "Platform/ILog.h"
#include "Platform/Json.h"

namespace Hearthly::Merge::Save
{

namespace
{

using Json = nlohmann::json;

// Accepts whole numbers from -MaxCoordinate to MaxCoordinate, both ends included, and leaves out
// untouched on failure. A value written as 3.0 is refused, because the parser holds it as a float.
bool ReadCoordinate(const Json& cell, const char* member, int32_t& out)
{
    const auto found = cell.find(member);
    if (found == cell.end() || !found->is_number_integer())
        return false;
    const int64_t value = found->get<int64_t>();
    // Looks at the unsigned form as well, since a number beyond the int64_t range wraps in the
    // conversion above: 18446744073709551615 becomes -1, which the next check would accept as a
    // coordinate.
    if (found->is_number_unsigned() && found->get<uint64_t>() > static_cast<uint64_t>(GridJsonReader::MaxCoordinate))
        return false;
    if (value < -GridJsonReader::MaxCoordinate || value > GridJsonReader::MaxCoordinate)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

} // namespace

std::optional<std::vector<SavedCell>> GridJsonReader::Read(std::string_view text, std::string_view source,
                                                           std::string& error, std::vector<std::string>* dropped) const
{
    // Measured before parsing, so oversized text costs no parsing work or memory.
    if (text.size() > MaxTextSize)
    {
        error = std::string(source) + ": larger than " + std::to_string(MaxTextSize) + " bytes";
        return std::nullopt;
    }
    auto parsed = Platform::Json::Parse(text, source, MaxDepth, &error);
    if (!parsed)
        return std::nullopt;
    return ReadArray(*parsed, source, "", error, dropped);
}

std::optional<std::vector<SavedCell>> GridJsonReader::ReadServerObject(std::string_view text,
                                                                       std::string_view source,
                                                                       std::string& error,
                                                                       std::vector<std::string>* dropped) const
{
    if (text.size() > MaxTextSize)
    {
        error = std::string(source) + ": larger than " + std::to_string(MaxTextSize) + " bytes";
        return std::nullopt;
    }
    // One level more than Read allows, because the enclosing object adds a level around the same
    // array.
    auto parsed = Platform::Json::Parse(text, source, MaxDepth + 1, &error);
    if (!parsed)
        return std::nullopt;
    if (!parsed->is_object() || !parsed->contains("grid"))
    {
        error = std::string(source) + ": /grid: missing";
        return std::nullopt;
    }
    return ReadArray((*parsed)["grid"], source, "/grid", error, dropped);
}

std::optional<std::vector<SavedCell>> GridJsonReader::ReadArray(const Json& array, std::string_view source,
                                                                const std::string& path, std::string& error,
                                                                std::vector<std::string>* dropped) const
{
    // Builds every rejection message of this method. The place grows from path, so a bad row in
    // the fourth cell of a server object reads "<source>: /grid/3/Row: missing or out of range";
    // an empty place is shown as "/".
    auto fail = [&](const std::string& where, std::string_view what) {
        error = std::string(source) + ": " + (where.empty() ? std::string("/") : where) + ": " + std::string(what);
        return std::nullopt;
    };
    if (!array.is_array())
        return fail(path, "expected an array of cells");
    // Must come before the reserve below, which takes its size from the input.
    if (array.size() > MaxCells)
        return fail(path, "too many cells");
    std::vector<SavedCell> cells;
    cells.reserve(array.size());
    for (size_t i = 0; i < array.size(); ++i)
    {
        const std::string where = path + "/" + std::to_string(i);
        const Json& cell = array[i];
        if (!cell.is_object())
            return fail(where, "expected a cell object");
        SavedCell saved;
        if (!ReadCoordinate(cell, "Column", saved.Column))
            return fail(where + "/Column", "missing or out of range");
        if (!ReadCoordinate(cell, "Row", saved.Row))
            return fail(where + "/Row", "missing or out of range");
        // Optional: a cell without it keeps SavedCell's default. An unsigned number too large for
        // int64_t turns negative in the conversion and so fails the lower bound.
        if (const auto open = cell.find("OpenLevel"); open != cell.end())
        {
            if (!open->is_number_integer() || open->get<int64_t>() < 0 || open->get<int64_t>() > 1000)
                return fail(where + "/OpenLevel", "out of range");
            saved.OpenLevel = open->get<int32_t>();
        }
        if (const auto locked = cell.find("IsLocked"); locked != cell.end())
        {
            if (!locked->is_boolean())
                return fail(where + "/IsLocked", "expected true or false");
            saved.IsLocked = locked->get<bool>();
        }
        // An empty cell gets no item, whatever else it holds.
        bool empty = false;
        // Spelt as GridJsonWriter writes it; with any other spelling the flag would go unnoticed.
        // It has to be read before CellItem, which depends on it.
        if (const auto flag = cell.find("IsEmmpty"); flag != cell.end())
        {
            if (!flag->is_boolean())
                return fail(where + "/IsEmmpty", "expected true or false");
            empty = flag->get<bool>();
        }
        // One item that cannot be read costs that item, never the rest of the board.
        auto readItem = [&](const Json& item, const std::string& place) {
            // A failed read yields null, which Build takes as no item. The message is kept only if
            // the caller passed a list for it.
            std::string problem;
            auto read = _items.Read(item, place, problem);
            if (!read && dropped != nullptr)
                dropped->push_back(std::string(source) + ": " + problem);
            return read;
        };
        if (const auto item = cell.find("CellItem"); !empty && item != cell.end() && !item->is_null())
            saved.CellItem = readItem(*item, where + "/CellItem");
        // The empty flag is not consulted here: an item on its way to a cell is kept even though
        // nothing sits there yet.
        if (const auto flying = cell.find("OccupiedBy"); flying != cell.end() && !flying->is_null())
            saved.OccupiedBy = readItem(*flying, where + "/OccupiedBy");
        cells.push_back(std::move(saved));
    }
    return cells;
}

bool GridJsonReader::Fits(const std::vector<SavedCell>& cells, const std::set<Platform::CellPosition>& mapCells,
                          std::string_view source, std::string& problem)
{
    if (mapCells.empty())
        return true;
    std::set<Platform::CellPosition> seen;
    for (const auto& saved : cells)
    {
        const Platform::CellPosition position{saved.Column, saved.Row, 0};
        if (!mapCells.contains(position))
        {
            problem = std::string(source) + ": cell (" + std::to_string(saved.Column) + ", " +
                      std::to_string(saved.Row) + ") is not on the scene's map";
            return false;
        }
        // insert reports false in second when the position was already there, so the lookup and
        // the recording are one step.
        if (!seen.insert(position).second)
        {
            problem = std::string(source) + ": cell (" + std::to_string(saved.Column) + ", " +
                      std::to_string(saved.Row) + ") is there twice";
            return false;
        }
    }
    // By now seen holds only map cells, each once, so comparing sizes is enough to find gaps: 78
    // seen out of 80 gives "2 of the map's 80 cells are missing".
    if (seen.size() != mapCells.size())
    {
        problem = std::string(source) + ": " + std::to_string(mapCells.size() - seen.size()) + " of the map's " +
                  std::to_string(mapCells.size()) + " cells are missing";
        return false;
    }
    return true;
}

namespace
{

// What a landed star holds (the star spawner makes it so), at level 1.
SavedCellItem BareStar()
{
    SavedCellItem star;
    star.Id = ItemId::FlyingStar;
    for (const auto type : {SavedAttributeType::Mergable, SavedAttributeType::Draggable,
                            SavedAttributeType::StorehouseItem, SavedAttributeType::Chest})
    {
        // Only the type is set; the rest of each attribute, and with it the star's level, comes
        // from SavedAttribute's defaults.
        SavedAttribute attribute;
        attribute.Type = type;
        star.Attributes.push_back(attribute);
    }
    return star;
}

} // namespace

// Works in two passes: the first prepares the cells and places the resting items, the second lands
// the flights. Merging the passes would let a diverted flight take a cell whose own resting item
// comes later in the list.
void GridJsonReader::Build(const std::vector<SavedCell>& cells, Grid& grid, CellItemFactory& factory,
                           const CellItemJsonReader::PotRestored& potRestored)
{
    // Flights wait here with their target, in the order of cells, which also decides who gets the
    // first free cell.
    std::vector<std::pair<Platform::CellPosition, std::shared_ptr<CellItem>>> landing;
    int bareFlights = 0;
    for (const auto& saved : cells)
    {
        const Platform::CellPosition position{saved.Column, saved.Row, 0};
        Cell* cell = grid.GetCell(position);
        if (cell == nullptr)
            cell = grid.AddCell(position);
        cell->SetOpenLevel(saved.OpenLevel);
        if (saved.IsLocked)
            cell->Lock();
        if (saved.CellItem)
            grid.SetCellItem(position, CellItemJsonReader::Restore(*saved.CellItem, factory, potRestored));
        // An item without attributes marks a flight saved before its item was finished. An
        // OccupiedBy that could not be read is null and takes neither branch.
        if (saved.OccupiedBy && saved.OccupiedBy->Attributes.empty())
        {
            // Saved before it was made: a star still in the air lands as one; anything else bare
            // would land as an item that can be neither merged nor moved.
            if (saved.OccupiedBy->Id == ItemId::FlyingStar || saved.OccupiedBy->Id == ItemId::Log)
                landing.emplace_back(position, CellItemJsonReader::Restore(BareStar(), factory, potRestored));
            else
                ++bareFlights;
        }
        else if (saved.OccupiedBy)
            landing.emplace_back(position, CellItemJsonReader::Restore(*saved.OccupiedBy, factory, potRestored));
    }
    if (bareFlights > 0)
        grid.GetLog().Error(std::to_string(bareFlights) + " items in the air were saved unfinished; they are dropped");
    // Last, once every cell exists: a flight lands where it was going, else on the first free cell.
    for (auto& [position, item] : landing)
    {
        Cell* cell = grid.GetCell(position);
        // The target may be taken by a resting item or by an earlier flight that was itself
        // diverted to the first free cell.
        if (cell == nullptr || !cell->IsEmpty() || cell->IsLocked())
            cell = grid.GetFirstFreeCell();
        if (cell == nullptr)
        {
            grid.GetLog().Error("No free cell for an item that was in the air; it is dropped");
            continue;
        }
        // Uses the position of the chosen cell, which differs from the saved target after a
        // diversion.
        grid.SetCellItem(cell->Position(), item);
    }
}

} // namespace Hearthly::Merge::Save
