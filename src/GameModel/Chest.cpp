/*
 * Opens a chest by walking through the units of its grade's drop lines and putting the resulting
 * items on free cells nearby. OpenStep draws the order of the lines through Init when needed,
 * finds the grade with CurrentGrade and creates each item with CreateResource. The count of used
 * units is kept between calls, so a chest stopped by a full board goes on where it left off. A
 * FlyingStar skips this walk and gives one item from a random line.
 */
#include "GameModel/Chest.h"

#include "Config/ConfigLookups.h"
#include "Config/DropChance.h"
#include "Config/IChestsConfig.h"
#include "Core/ItemIdHelpers.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "Platform/Format.h"
#include "Platform/ILocalisation.h"
#include "Platform/ILog.h"
#include "Platform/IRandom.h"

#include <algorithm>

namespace Hearthly::Merge
{

namespace
{

bool IsCollectableKind(ItemId id)
{
    return id == ItemId::Coin || id == ItemId::Gem || id == ItemId::StarXp || id == ItemId::EnergyBall;
}

// The range depends on the numeric values of ItemId, with 29 and 31 included. These kinds are
// created without a level.
bool HasNoMergableInDrops(ItemId id)
{
    auto value = static_cast<int32_t>(id);
    return (value >= 29 && value <= 31) || id == ItemId::PaintedPlank || id == ItemId::Brick3 ||
           id == ItemId::Cement3;
}

} // namespace

std::shared_ptr<Chest> Chest::Factory::Create()
{
    return std::make_shared<Chest>(_services);
}

// The message texts are looked up once per chest, so a chest keeps the language it was created in.
Chest::Chest(GameModelFactories& services)
    : _services(services),
      _caption(services.Localisation().GetTranslation("Game Messages/GameMessage_NoFreeCells_Caption")),
      _text(services.Localisation().GetTranslation("Game Messages/GameMessage_NoFreeCells_Text")),
      _buttonText(services.Localisation().GetTranslation("Game Messages/GameMessage_NoFreeCells_ButtonText"))
{
}

void Chest::SendNoFreeCellsMessage()
{
    _services.GameMessages().SendGameMessage(_caption, _text, _buttonText, GameMessageSender::Grid, [] {});
}

void Chest::Init()
{
    if (_parentCellItem == nullptr)
    {
        return;
    }
    auto mergable = _parentCellItem->GetAttribute<IMergable>();
    const auto* config = Config::ConfigLookups::FindChest(_services.ChestsConfig(), _parentCellItem->Id());
    if (!mergable || config == nullptr || config->Grades.empty())
    {
        return;
    }
    // Levels count from 1 and grades from 0. Level 0 is read as level 1, and a level above the
    // table uses the last grade: level 6 with 5 grades gives index 4.
    const int32_t level = std::max(1, mergable->Level());
    const auto gradeCount = static_cast<int32_t>(config->Grades.size());
    int32_t gradeIndex = level - 1;
    if (gradeCount < level)
    {
        _services.Log().Error(
            Platform::Format("Chest: trying to get grade config for {0} level {1} while there is {2} grades available",
                             ItemIdToName(_parentCellItem->Id()), level, gradeCount));
        gradeIndex = gradeCount - 1;
    }
    const auto lineCount = static_cast<int32_t>(config->Grades[gradeIndex].DropResources.size());
    _randomIndexes.clear();
    if (lineCount > 0)
    {
        _randomIndexes.push_back(0);
    }
    std::vector<bool> used(static_cast<size_t>(lineCount), false);
    if (lineCount > 0)
    {
        used[0] = true;
    }
    auto& random = _services.Random();
    // A fair source finds every unused index quickly; the bound only keeps a broken one from hanging.
    int64_t attemptsLeft = 1000LL * lineCount;
    while (static_cast<int32_t>(_randomIndexes.size()) < lineCount)
    {
        int32_t index = random.Range(0, lineCount);
        // With 3 lines the random draws end after 3000 attempts; from then on the lowest unused
        // index is taken. One exists as long as the loop runs, so the search cannot miss.
        if (--attemptsLeft < 0)
        {
            index = static_cast<int32_t>(std::find(used.begin(), used.end(), false) - used.begin());
        }
        if (index < 0 || index >= lineCount || used[index])
        {
            continue;
        }
        used[index] = true;
        _randomIndexes.push_back(index);
    }
    _isInitialized = true;
}

// Returns a pointer into the configuration, not a copy. A missing item, mergable or chest entry
// gives nullptr without a log line, whatever logErrors says.
const Config::ChestGrade* Chest::CurrentGrade(bool logErrors)
{
    if (_parentCellItem == nullptr)
    {
        return nullptr;
    }
    auto mergable = _parentCellItem->GetAttribute<IMergable>();
    const ItemId kind = _parentCellItem->Id();
    const auto* config = Config::ConfigLookups::FindChest(_services.ChestsConfig(), kind);
    if (!mergable || config == nullptr)
    {
        return nullptr;
    }
    const auto gradeCount = static_cast<int32_t>(config->Grades.size());
    if (gradeCount == 0)
    {
        if (logErrors)
        {
            _services.Log().Error(Platform::Format("Chest {0} has no grades", ItemIdToName(kind)));
        }
        return nullptr;
    }
    int32_t index = mergable->Level() - 1;
    if (index >= gradeCount || index < 0)
    {
        if (logErrors)
        {
            _services.Log().Error(Platform::Format("chest with id {0} has {1} grades but trying to get grade with index {2}",
                                                   ItemIdToName(kind), gradeCount, index));
        }
        // Must pick the same grade as Init, because the drawn order holds indexes into that
        // grade's lines.
        index = index < 0 ? 0 : gradeCount - 1;
    }
    return &config->Grades[index];
}

bool Chest::OpenStep()
{
    // Handlers of the drops may take the chest off the board; keep it until the call is over.
    auto keepAlive = Parent();
    if (!_isInitialized)
    {
        Init();
    }
    // Also guards the item: without a parent the grade is nullptr, so the parent can be used
    // freely below.
    const auto* grade = CurrentGrade(true);
    if (grade == nullptr)
    {
        return false;
    }
    const ItemId kind = _parentCellItem->Id();
    const auto& lines = grade->DropResources;
    const auto lineCount = static_cast<int32_t>(lines.size());
    if (lineCount == 0)
    {
        _services.Log().Error(Platform::Format("Chest {0} has nothing to drop", ItemIdToName(kind)));
        return false;
    }
    auto* chestCell = _parentCellItem->Cell();
    if (chestCell == nullptr)
    {
        return false;
    }

    if (kind == ItemId::FlyingStar)
    {
        // The clamp keeps the index valid even if the source returns its upper bound. Chance,
        // Count and the drop step play no part here, and Opened is not raised.
        const int32_t line = std::clamp(_services.Random().Range(0, lineCount), 0, lineCount - 1);
        return CreateResource(lines[line]) != nullptr;
    }

    if (static_cast<int32_t>(_randomIndexes.size()) != lineCount)
    {
        // The order was drawn for another grade; draw it for this one.
        Init();
    }
    auto& grid = _services.GetGrid();
    // A copy, because handlers raised in the loop may open the chest again and redraw the member.
    const auto order = _randomIndexes;
    int32_t unit = 0;
    for (size_t place = 0; place < order.size(); ++place)
    {
        const auto& line = lines[order[place]];
        for (int32_t inLine = 0; inLine < line.Count; ++inLine, ++unit)
        {
            // Space is checked before used units are skipped, so a full board stops the call even
            // if nothing is left to drop.
            if (grid.GetNearestFreeCell(chestCell->Position()) == nullptr)
            {
                SendNoFreeCellsMessage();
                return false;
            }
            // Units are numbered across all lines in drawn order. With lines of 2 and 3 units and
            // a drop step of 3, units 0 to 2 are skipped and dropping resumes at the second unit
            // of the second line.
            if (unit < _dropStep)
            {
                continue;
            }
            // Counted before the chance is rolled and before handlers run, so a unit that yields
            // nothing is still used up and is not rolled again on the next call.
            ++_dropStep;
            Opened.Raise();
            if (Config::DropChance::IsUnitCreated(line.Chance, _services.Random()))
            {
                auto item = CreateResource(line);
                // True only for the last unit of the last line in the order, and only when it
                // produced an item.
                if (item && place + 1 == order.size() && inLine + 1 == line.Count)
                {
                    OpenedAndRemoved.Raise(*this);
                    return true;
                }
            }
        }
    }
    // Reached when the walk ends without that event, for example when the last unit fails its
    // chance or all units were used before.
    return true;
}

// Creates one unit of a drop line and ignores the line's Count and Chance, which OpenStep handles.
// The cell and the free space are looked up again because handlers of Opened run between
// OpenStep's check and this call.
std::shared_ptr<ICellItem> Chest::CreateResource(const Config::DropResource& drop)
{
    auto& grid = _services.GetGrid();
    auto* chestCell = _parentCellItem != nullptr ? _parentCellItem->Cell() : nullptr;
    if (chestCell == nullptr)
    {
        return nullptr;
    }
    auto* freeCell = grid.GetNearestFreeCell(chestCell->Position());
    if (freeCell == nullptr)
    {
        SendNoFreeCellsMessage();
        return nullptr;
    }
    const ItemId id = drop.ResourceId;
    // Checked before the item is created, so a bad configuration entry does not raise ItemCreated.
    if (!IsNamedItemId(id))
    {
        _services.Log().Error(Platform::Format("Chest {0} drops an unknown item kind {1}",
                                               ItemIdToName(_parentCellItem->Id()), ItemIdToName(id)));
        return nullptr;
    }
    auto item = _services.CellItems.Create();
    // The kind has to be set before the attributes are added, since later steps such as
    // CorrectLevel read it.
    item->Init(id);
    if (ItemIdHelpers::IsObstacle(id))
    {
        item->MakeDestroyable();
    }
    else
    {
        if (IsCollectableKind(id))
        {
            item->MakeCollectableResource();
        }
        item->MakeStorehouseItem();
        if (!HasNoMergableInDrops(id))
        {
            // A level of 0 in the drop line means level 1; other values are passed on unchanged.
            item->MakeMergable()->SetLevel(drop.Level == 0 ? 1 : drop.Level);
        }
        item->MakeDraggable();
        // A chest that falls out of a star or another chest opens like any other; without its
        // attribute it would lie on the board for good.
        if (ItemIdHelpers::IsChest(id))
        {
            item->ConvertToChest();
        }
        // Replaces the storehouse attribute made earlier, so the item still has one, now at the
        // end of its list.
        item->MakeStorehouseItem();
    }
    // The grid receives the item first, then the chest's listeners hear of it, and
    // CreationCompleted comes last, when its attributes are complete.
    grid.ProduceResource(chestCell, freeCell, item);
    _resourcesProduced.Raise(*this, item);
    item->InvokeCreationCompleted();
    return item;
}

} // namespace Hearthly::Merge
