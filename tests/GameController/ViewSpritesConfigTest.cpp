/*
 * Checks the two lookups that decide how an item kind appears: the sprite name for its tile and
 * the pool that supplies its view. The fixture fills three configs by hand, with clashes and gaps
 * on purpose, and a SpritesConfigAggregator built over them answers the sprite queries. The tables
 * of cases then pin which config wins when several know the same id, and how a level is clamped.
 * The view kind test needs no config, since GetViewKind works from the id alone.
 */
#include "Config/GameConfig.h"
#include "Config/ChestsConfig.h"
#include "Config/RemoveTypesConfig.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameController/ViewKind.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge
{
namespace
{

class SpritesConfigTest : public ::testing::Test
{
protected:
    // The member _sprites is built before this body runs, so the expected names can be found only
    // if the aggregator reads the configs at lookup time instead of copying them when constructed.
    SpritesConfigTest()
    {
        _game._occupiedCellIndicator = "Reserved";
        _game._lockerTile = "Lock";
        _game._potSprite = "PotTile";
        _game._characterSprites = {{ItemId::Dog, "DogFace", "DogTile"},
                                  {ItemId::Cat, "CatFace", ""},
                                  {ItemId::Dog, "SecondDog", "SecondDogTile"}};
        // Entries are listed by level, starting at 1: the first name belongs to level 1. Stone has
        // an entry but no names, which must give an empty tile and not an index out of range.
        _game.MergableSprites = {{ItemId::Apple, {"Apple1", "Apple2", "Apple3"}},
                                 // Shadowed by the obstacle of the same kind below.
                                 {ItemId::ObstacleWood1, {"NotTheBush"}},
                                 {ItemId::Stone, {}}};
        Config::Obstacle bush;
        bush.Id = ItemId::ObstacleWood1;
        bush.Sprite = "Bush";
        _game._obstacles = {bush};
        // Apple is also a chain above, so "NotTheApple" would surface if resources were looked up
        // before chains.
        _game.Resources = {{ItemId::Milk, "MilkJug"}, {ItemId::Apple, "NotTheApple"}};
        Config::Workshop mill;
        mill.Id = ItemId::LogClearingWorkshop;
        mill.ReadySprite = "MillReady";
        mill.ProducingSprite = "MillBusy";
        _game.Workshops = {mill};
        Config::ChestConfig chest;
        chest.Id = ItemId::ChestWood;
        chest.Grades = {{"Chest1", {}}, {"Chest2", {}}};
        // The second chest has no grades, the chest counterpart of the empty Stone chain.
        _chests._chests = {chest, {ItemId::Jug, {}}};
        _removeTypes._saleSprite = "Sale";
        _removeTypes._profileSprite = "Heart";
    }

    Config::GameConfig _game;
    Config::ChestsConfig _chests;
    Config::RemoveTypesConfig _removeTypes;
    // Must stay below the three configs: members are initialised in declaration order, and this
    // one is handed references to them.
    SpritesConfigAggregator _sprites{_game, _chests, _removeTypes};
};

TEST_F(SpritesConfigTest, GetTileTakesTheFirstMatchingRule)
{
    struct Case
    {
        ItemId Id;
        int32_t Level;
        const char* Tile;
    };
    // Level n takes entry n - 1, clamped to the chain: Apple 2 gives entry 1, "Apple2"; 9 stops at
    // entry 2, "Apple3"; 0 and -4 both give entry 0, "Apple1". Chest grades clamp at the top in
    // the same way.
    const Case cases[] = {
        {ItemId::Dog, 0, "DogTile"}, // the first character sprite of that id
        {ItemId::Cat, 3, ""},        // a character without a board tile
        {ItemId::Sheriff, 0, ""},    // a character without a record stops there
        {ItemId::LockedCellMarker, 0, "Lock"},
        {ItemId::Pot, 2, "PotTile"},
        {ItemId::ObstacleWood1, 1, "Bush"}, // obstacles before chains
        {ItemId::Apple, 0, "Apple1"},
        {ItemId::Apple, 1, "Apple1"},
        {ItemId::Apple, 2, "Apple2"},
        {ItemId::Apple, 3, "Apple3"},
        {ItemId::Apple, 9, "Apple3"}, // past the chain: the last level
        {ItemId::Apple, -4, "Apple1"},
        {ItemId::Stone, 2, ""},       // a chain without levels shows nothing
        {ItemId::Milk, 0, "MilkJug"}, // collectable resource
        {ItemId::ChestWood, 1, "Chest1"},
        {ItemId::ChestWood, 2, "Chest2"},
        {ItemId::ChestWood, 7, "Chest2"},
        {ItemId::Jug, 1, ""}, // a chest without grades
        {ItemId::LogClearingWorkshop, 0, "MillReady"},
        {ItemId::Tomato, 1, ""},
        {static_cast<ItemId>(500), 1, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(_sprites.GetTile(c.Id, c.Level), c.Tile) << ItemIdToName(c.Id) << " level " << c.Level;
    }
}

TEST_F(SpritesConfigTest, OtherLookups)
{
    EXPECT_EQ(_sprites.GetTileLevels(ItemId::ObstacleWood1), 1);
    EXPECT_EQ(_sprites.GetTileLevels(ItemId::Apple), 3);
    EXPECT_EQ(_sprites.GetTileLevels(ItemId::ChestWood), 2);
    // Milk has a tile but is a plain resource, so it counts no levels.
    EXPECT_EQ(_sprites.GetTileLevels(ItemId::Milk), 0);

    // This lookup returns the face, the second field of the record, whereas GetTile returns the
    // third. Both take the first Dog record.
    EXPECT_EQ(_sprites.GetCharacterSprite(ItemId::Dog), "DogFace");
    EXPECT_EQ(_sprites.GetCharacterSprite(ItemId::Cow), "");
    EXPECT_EQ(_sprites.GetOccupiedCellTile(), "Reserved");
    EXPECT_EQ(_sprites.GetSpriteForRemoveType(Config::RemoveType::Profile), "Heart");

    // The marker comes from the fourth argument here, although _game still holds "Reserved" as its
    // own indicator.
    const SpritesConfigAggregator plain(static_cast<const Config::IConfig&>(_game), _chests, _removeTypes,
                                        "Marker");
    EXPECT_EQ(plain.GetOccupiedCellTile(), "Marker");
}

TEST(ViewKindTest, EveryGroupOfKindsHasItsPool)
{
    // Names do not settle the pool: LogClearingWorkshop shares Wood with its material,
    // ObstacleStone1 goes to Obstacles and not Stone, and FlyingStar is apart from StarXp. Ids
    // cast from bare numbers must still get a kind, the static sprite.
    const std::pair<ItemId, ViewKind> cases[] = {
        {ItemId::Log, ViewKind::Wood},
        {ItemId::PaintedPlank, ViewKind::Wood},
        {ItemId::LogClearingWorkshop, ViewKind::Wood},
        {ItemId::Cement3Workshop, ViewKind::Stone},
        {ItemId::Stone, ViewKind::Stone},
        {ItemId::Brick2, ViewKind::Clay},
        {ItemId::Clay, ViewKind::Clay},
        {ItemId::MagicFlower, ViewKind::CoinGemFlower},
        {ItemId::Gem, ViewKind::CoinGemFlower},
        {ItemId::AppleWorkshop, ViewKind::Apple},
        {ItemId::Corn, ViewKind::Corn},
        {ItemId::WheatPlant, ViewKind::Wheat},
        {ItemId::ObstacleClay3, ViewKind::Obstacles},
        {ItemId::ObstacleStone1, ViewKind::Obstacles},
        {ItemId::SeedsBag, ViewKind::Chest},
        {ItemId::ChestEnergy, ViewKind::Chest},
        {ItemId::FlyingSeed, ViewKind::StarEnergy},
        {ItemId::StarXp, ViewKind::StarEnergy},
        {ItemId::FlyingStar, ViewKind::Asteroid},
        {ItemId::Pot, ViewKind::Pot},
        {ItemId::Egg, ViewKind::Products},
        {ItemId::Bread, ViewKind::Products},
        {ItemId::LockedCellMarker, ViewKind::CellLock},
        {ItemId::Crystal, ViewKind::Crystal},
        // The static-sprite view: Cookie and everything above Crystal.
        {ItemId::Cookie, ViewKind::StaticSprite},
        {ItemId::Tomato, ViewKind::StaticSprite},
        {ItemId::TomatoWorkshop, ViewKind::StaticSprite},
        {ItemId::TomatoPlant, ViewKind::StaticSprite},
        {ItemId::Sheriff, ViewKind::StaticSprite},
        {ItemId::Cat, ViewKind::StaticSprite},
        {static_cast<ItemId>(74), ViewKind::StaticSprite},
        {static_cast<ItemId>(-1), ViewKind::StaticSprite},
    };
    for (const auto& [id, kind] : cases)
    {
        EXPECT_EQ(GetViewKind(id), kind) << ItemIdToName(id) << " gave " << ViewKindName(GetViewKind(id));
    }
}

} // namespace
} // namespace Hearthly::Merge
