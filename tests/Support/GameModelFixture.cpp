#include "Support/GameModelFixture.h"

#include "GameModel/CellHelper.h"
#include "GameModel/CellLocker.h"
#include "GameModel/Character.h"
#include "GameModel/Chest.h"
#include "GameModel/CollectableResource.h"
#include "GameModel/Destroyable.h"
#include "GameModel/Draggable.h"
#include "GameModel/MagicFlowerAttribute.h"
#include "GameModel/Mergable.h"
#include "GameModel/MergableProduct.h"
#include "GameModel/PotAttribute.h"
#include "GameModel/StorehouseItem.h"
#include "GameModel/Workshop.h"

#include <filesystem>

namespace Hearthly::Merge::Testing
{

namespace
{

Config::DropResource Drop(ItemId id, int32_t count, int32_t level = 1, float chance = 1.0f)
{
    Config::DropResource drop;
    drop.ResourceId = id;
    drop.Count = count;
    drop.Level = level;
    drop.Chance = chance;
    return drop;
}

// The number of sprite names is the number of levels: each is the kind's name followed by 1 up to
// count.
Config::MergableSprites Levels(ItemId id, int count)
{
    Config::MergableSprites sprites;
    sprites.Id = id;
    for (int i = 1; i <= count; ++i)
    {
        sprites.Levels.push_back(ItemIdToName(id) + std::to_string(i));
    }
    return sprites;
}

Config::WorkshopProductionStep Step(int32_t count, float energy, int32_t seconds)
{
    Config::WorkshopProductionStep step;
    step.ResourcesCount = count;
    step.RequiredEnergy = energy;
    step.ProducingTime = seconds;
    return step;
}

} // namespace

std::vector<std::string> AttributeNames(const ICellItem& item)
{
    // The first matching cast wins, so a class derived from another in this chain would have to be
    // tested before its base. An unknown attribute becomes "?", which keeps the result as long as
    // the item's list.
    std::vector<std::string> names;
    for (const auto& attribute : item.Attributes())
    {
        const ICellItemAttribute* a = attribute.get();
        if (dynamic_cast<const Mergable*>(a)) names.emplace_back("Mergable");
        else if (dynamic_cast<const Draggable*>(a)) names.emplace_back("Draggable");
        else if (dynamic_cast<const StorehouseItem*>(a)) names.emplace_back("StorehouseItem");
        else if (dynamic_cast<const MergableProduct*>(a)) names.emplace_back("MergableProduct");
        else if (dynamic_cast<const CollectableResource*>(a)) names.emplace_back("CollectableResource");
        else if (dynamic_cast<const Chest*>(a)) names.emplace_back("Chest");
        else if (dynamic_cast<const Destroyable*>(a)) names.emplace_back("Destroyable");
        else if (dynamic_cast<const Workshop*>(a)) names.emplace_back("Workshop");
        else if (dynamic_cast<const PotAttribute*>(a)) names.emplace_back("PotAttribute");
        else if (dynamic_cast<const Character*>(a)) names.emplace_back("Character");
        else if (dynamic_cast<const CellLocker*>(a)) names.emplace_back("CellLocker");
        else if (dynamic_cast<const MagicFlowerAttribute*>(a)) names.emplace_back("MagicFlowerAttribute");
        else names.emplace_back("?");
    }
    return names;
}

void GameModelWorld::FillSmallContent(Config::ContentPack& pack)
{
    auto& game = pack.Game;
    // Lists are assigned, not appended to, so filling a pack again replaces them instead of
    // doubling them.
    game.MergableSprites = {Levels(ItemId::Log, 5),        Levels(ItemId::Stone, 5),  Levels(ItemId::Clay, 5),
                            Levels(ItemId::AppleTree, 4),  Levels(ItemId::WoodPlank, 3), Levels(ItemId::Coin, 3),
                            Levels(ItemId::Gem, 3),        Levels(ItemId::StarXp, 3), Levels(ItemId::EnergyBall, 3),
                            Levels(ItemId::MagicFlower, 4)};

    Config::Workshop logs;
    logs.Id = ItemId::LogClearingWorkshop;
    logs.ResourceId = ItemId::Log;
    logs.ProducingResourceId = ItemId::WoodPlank;
    logs.ProductionSteps = {Step(2, 1.0f, 10), Step(1, 2.0f, 20), Step(3, 3.0f, 30)};
    logs.DropResources = {Drop(ItemId::Coin, 2)};
    Config::Workshop apples;
    apples.Id = ItemId::AppleWorkshop;
    apples.ResourceId = ItemId::AppleTree;
    apples.ProducingResourceId = ItemId::Apple;
    apples.ProductionSteps = {Step(1, 0.0f, 5)};
    apples.DropResources = {Drop(ItemId::Log, 1)};
    game.Workshops = {logs, apples};

    Config::Obstacle wood;
    wood.Id = ItemId::ObstacleWood1;
    Config::RemoveObstacleStep first;
    first.DropResources = {Drop(ItemId::Log, 2)};
    first.RequiredEnergy = 2.0f;
    Config::RemoveObstacleStep second;
    second.DropResources = {Drop(ItemId::Log, 1, 2), Drop(ItemId::Coin, 1)};
    second.RequiredEnergy = 3.0f;
    wood.Steps = {first, second};
    game._obstacles = {wood};
    game._collectableItems = {ItemId::WoodPlank};

    Config::ChestConfig chest;
    chest.Id = ItemId::ChestWood;
    Config::ChestGrade grade1;
    grade1.DropResources = {Drop(ItemId::Log, 3), Drop(ItemId::Coin, 1)};
    Config::ChestGrade grade2;
    grade2.DropResources = {Drop(ItemId::Log, 3, 2), Drop(ItemId::Coin, 1, 2), Drop(ItemId::StarXp, 1)};
    chest.Grades = {grade1, grade2};
    Config::ChestConfig star;
    star.Id = ItemId::FlyingStar;
    // The grade number doubles as the item level: grade 2 drops one Log and one Stone of level 2.
    for (int level = 1; level <= 3; ++level)
    {
        Config::ChestGrade grade;
        grade.DropResources = {Drop(ItemId::Log, 1, level), Drop(ItemId::Stone, 1, level)};
        star.Grades.push_back(grade);
    }
    pack.Chests._chests = {chest, star};

    pack.Values._coinValues.Values = {1, 3, 7};
    pack.Values._gemsValues.Values = {1, 2, 5};
    pack.Values._xpValues.Values = {1, 3, 6};
    pack.Values._energyValues.Values = {5, 10, 20};

    // Two messages have texts here, no free cells and no energy, each with a caption, a text and a
    // button key.
    auto& texts = pack.Texts;
    texts.SetTranslation("Game Messages/GameMessage_NoFreeCells_Caption", "No space");
    texts.SetTranslation("Game Messages/GameMessage_NoFreeCells_Text", "Free some cells first");
    texts.SetTranslation("Game Messages/GameMessage_NoFreeCells_ButtonText", "OK");
    texts.SetTranslation("Game Messages/GameMessage_NoEnergy_Caption", "No energy");
    texts.SetTranslation("Game Messages/GameMessage_NoEnergy_Text", "Wait for energy");
    texts.SetTranslation("Game Messages/GameMessage_NoEnergy_ButtonText", "Later");
}

const Config::ContentPack& GameModelWorld::ShippedContent()
{
    // Must stand before the pack, whose one-time loading fills it. Being static, it survives later
    // calls.
    static std::vector<std::string> problems;
    static std::unique_ptr<Config::ContentPack> pack =
        Config::ContentPack::Load(std::filesystem::path(HEARTHLY_CONTENT_DIR), problems);
    // Runs on each call, not just the first, so each test that asks for faulty content fails
    // rather than only the one that loaded it.
    for (const auto& problem : problems)
    {
        ADD_FAILURE() << "shipped content: " << problem;
    }
    if (!pack)
    {
        // ADD_FAILURE does not stop the test, so a valid reference must still be returned; an
        // empty pack serves for that.
        ADD_FAILURE() << "shipped content could not be loaded";
        static Config::ContentPack empty;
        return empty;
    }
    return *pack;
}

// The other constructor runs to its end first, so _ownPack exists and the board and factories are
// already built on it when the content is filled in. With a foreign pack this step is skipped, and
// Content() then returns an own pack that the board does not use.
GameModelWorld::GameModelWorld() : GameModelWorld(_ownPack)
{
    FillSmallContent(_ownPack);
}

GameModelWorld::GameModelWorld(const Config::ContentPack& pack)
    : _pack(&pack), Stats(pack.PlayerStats, &Log), GameMessageService(pack.Texts),
      Board(pack.Game, pack.Chests, pack.Asteroids, nullptr, GameMessageService, pack.Texts, Loop, Log, Random),
      Factories(Board, pack.Game, pack.Chests, Stats, GameMessageService, pack.Texts, Loop, Clock, Random, Log)
{
    // The factories are constructed with the board, so the board can only be given its item
    // factory afterwards.
    Board.SetCellItemsFactory(Factories.CellItems);
    _messagesConnection = GameMessageService.GameMessageSent().Subscribe(
        [this](const GameMessage& message) { Messages.push_back(message); });
    // Set up through static calls and reset by the destructor, so only one world should be alive
    // at a time.
    CellHelper::Init(Stats, TileMap);
}

GameModelWorld::~GameModelWorld()
{
    // Items go before the factories and services they were built with.
    _playerInfo.reset();
    Board.Clear();
    // Comes after the board is cleared, so the helper is still set up while items go, and before
    // the Stats and TileMap it was given are destroyed as members.
    CellHelper::Reset();
}

IPlayerInfo& GameModelWorld::Info()
{
    if (!_playerInfo)
    {
        // Later calls return this same object; a test that never asks for it runs without the
        // service.
        _playerInfo = std::make_unique<PlayerInfo>(&Stats, Loop, Log);
    }
    return *_playerInfo;
}

void GameModelWorld::AddCells(int columns, int rows)
{
    for (int y = 0; y < rows; ++y)
    {
        for (int x = 0; x < columns; ++x)
        {
            Board.AddCell({x, y, 0});
        }
    }
}

std::shared_ptr<CellItem> GameModelWorld::Place(Platform::CellPosition position, ItemId id, int32_t level)
{
    auto item = Factories.CellItems.CreateCellItem(id, level);
    Board.SetCellItem(position, item);
    return item;
}

void GameModelWorld::Place(Platform::CellPosition position, const std::shared_ptr<ICellItem>& item)
{
    Board.SetCellItem(position, item);
}

void GameModelWorld::FillBoardLeaving(int32_t freeCells)
{
    std::vector<Platform::CellPosition> free;
    for (const auto& cell : Board.Cells())
    {
        if (cell->IsEmpty() && !cell->IsBusy() && CellHelper::IsOpen(*cell))
        {
            free.push_back(cell->Position());
        }
    }
    for (size_t i = 0; i + static_cast<size_t>(freeCells) < free.size(); ++i)
    {
        Place(free[i], ItemId::ObstacleWood1);
    }
}

void GameModelWorld::LandFlyingItems()
{
    // Collected before any landing, since SetCellItem changes the cells. The shared pointers keep
    // the items alive meanwhile, and busy cells without a reserved item are passed over.
    std::vector<std::pair<Platform::CellPosition, std::shared_ptr<ICellItem>>> landing;
    for (const auto& cell : Board.Cells())
    {
        if (cell->IsBusy() && cell->OccupiedBy())
        {
            landing.emplace_back(cell->Position(), cell->OccupiedBy());
        }
    }
    for (auto& [position, item] : landing)
    {
        Board.SetCellItem(position, item);
    }
}

} // namespace Hearthly::Merge::Testing
