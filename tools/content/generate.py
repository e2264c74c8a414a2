#!/usr/bin/env python3
"""Writes the shipped content pack (content/**) from the tables below.

The JSON, map and text files it writes are the real content and are committed; this script only keeps
the big regular tables (sprites, item texts, prices, level rewards) consistent with each other.
Run it from anywhere:  python3 tools/content/generate.py [CONTENT_DIR]
Hand edits to the generated files are lost on the next run, so change the tables here instead.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import economy  # noqa: E402  houses, baskets, cooking and feeding windows

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "content")

# ---------------------------------------------------------------------------------------------------
# Look of a level: the same level has the same disc and badge colour in every chain, so the level of
# anything on the board reads at a glance; the glyph tells the chain and grows with the level.
LEVEL_DISC = ["#ECEFF1", "#C8E6C9", "#B3E5FC", "#FFF59D", "#FFCC80", "#F8BBD0", "#D1C4E9"]
LEVEL_BADGE = ["#B0BEC5", "#66BB6A", "#29B6F6", "#FDD835", "#FB8C00", "#EC407A", "#7E57C2"]


def level_scale(level, count):
    if count <= 1:
        return 0.8
    return round(0.55 + 0.35 * (level - 1) / (count - 1), 2)


# ---------------------------------------------------------------------------------------------------
# Merge chains on the board: kind -> (glyph, tint or None, [name of each level], [text of each level])
# Every glyph is one code point without a variation selector: the emoji font has no U+FE0F glyph.
CHAINS = {
    "Log": ("\U0001FAB5", None,
            ["Twigs", "Log", "Thick log", "Log pile"],
            ["A handful of twigs from the brush. Merge three to get a log.",
             "A sturdy log. Merge three to get a thick log.",
             "A thick, heavy log. Merge three to get a log pile.",
             "A pile of logs. Merge three piles to set up a woodcutter's block."]),
    "Stone": ("\U0001FAA8", None,
              ["Pebbles", "Stone", "Rock", "Boulder"],
              ["A few pebbles. Merge three to get a stone.",
               "A good building stone. Merge three to get a rock.",
               "A big rock. Merge three to get a boulder.",
               "A huge boulder. Merge three boulders to open a quarry."]),
    "Clay": ("\U0001F3FA", None,
             ["Clay lump", "Clay pot", "Clay jar", "Clay urn"],
             ["A lump of wet clay. Merge three to get a clay pot.",
              "A rough clay pot. Merge three to get a clay jar.",
              "A big clay jar. Merge three to get a clay urn.",
              "A huge clay urn. Merge three urns to build a kiln."]),
    "ClearLog": ("\U0001F962", None,
                 ["Poles", "Pole bundle", "Pole stack"],
                 ["Trimmed wooden poles from the woodcutter. Merge three to get a bundle.",
                  "A bundle of poles. Merge three to get a stack.",
                  "A stack of poles. Merge three stacks to build a sawmill."]),
    "WoodPlank": ("\U0001FA9C", None,
                  ["Planks", "Plank bundle", "Plank stack"],
                  ["Fresh planks from the sawmill. Merge three to get a bundle.",
                   "A bundle of planks. Merge three to get a stack.",
                   "A stack of planks. Merge three stacks to open a paint shop."]),
    "Cement1": ("\U0001FAA3", None,
                ["Mortar", "Mortar bucket", "Mortar tub"],
                ["Mortar from the quarry. Merge three to get a bucket.",
                 "A bucket of mortar. Merge three to get a tub.",
                 "A tub of mortar. Merge three tubs to set up a mixer."]),
    "Cement2": ("\U0001F9CA", "#B0BEC5",
                ["Concrete block", "Block pair", "Block pallet"],
                ["A concrete block from the mixer. Merge three to get a pair.",
                 "Two heavy blocks. Merge three to get a pallet.",
                 "A pallet of blocks. Merge three pallets to open a builder's yard."]),
    "Brick1": ("\U0001F9F1", None,
               ["Brick", "Brick row", "Brick stack"],
               ["A brick fresh from the kiln. Merge three to get a row.",
                "A row of bricks. Merge three to get a stack.",
                "A stack of bricks. Merge three stacks to build a brickworks."]),
    "Brick2": ("\U0001F53A", None,
               ["Roof tile", "Tile row", "Tile stack"],
               ["A red roof tile. Merge three to get a row.",
                "A row of roof tiles. Merge three to get a stack.",
                "A stack of roof tiles. Merge three stacks to open a mason's yard."]),
    "AppleTree": ("\U0001F333", None,
                  ["Apple sapling", "Young apple tree", "Apple tree"],
                  ["A little apple sapling. Merge three to get a young tree.",
                   "A young apple tree. Merge three to get an apple tree.",
                   "A fine apple tree. Merge three to plant an orchard that gives apples."]),
    "CornPlant": ("\U0001FAB4", None,
                  ["Corn sprout", "Corn plant", "Tall corn"],
                  ["A corn sprout. Merge three to get a corn plant.",
                   "A growing corn plant. Merge three to get tall corn.",
                   "Tall corn. Merge three to sow a corn field that gives corn cobs."]),
    "WheatPlant": ("\U0001F331", None,
                   ["Wheat sprout", "Wheat tuft", "Wheat sheaf"],
                   ["A wheat sprout. Merge three to get a tuft.",
                    "A tuft of young wheat. Merge three to get a sheaf.",
                    "A ripe sheaf. Merge three sheaves to build a granary that gives wheat."]),
    "FlyingSeed": ("\U0001F330", None,
                   ["Seed"],
                   ["A seed blown in by the wind. Merge three seeds and a plant grows: an apple "
                    "tree, corn or wheat."]),
    "Coin": ("\U0001FA99", None,
             ["Coin", "Coin pile", "Coin stack", "Coin purse", "Coin sack", "Treasure"],
             ["One coin. Tap Collect to add it to your coins, or merge three to get more.",
              "A pile of coins.", "A stack of coins.", "A purse full of coins.", "A heavy sack of coins.",
              "A real treasure!"]),
    "Gem": ("\U0001F48E", None,
            ["Gem", "Gem pair", "Gem cluster", "Gem heap", "Gem hoard"],
            ["A sparkling gem. Gems speed things up and buy storage slots.",
             "Two gems.", "A cluster of gems.", "A heap of gems.", "A hoard of gems!"]),
    "StarXp": ("\u2B50", None,
               ["Star", "Bright star", "Shining star", "Radiant star", "Superstar"],
               ["Experience. Collect stars to reach the next level and open more of the farm.",
                "More experience.", "Even more experience.", "Lots of experience.",
                "A huge amount of experience!"]),
    "EnergyBall": ("\u26A1", None,
                   ["Spark", "Bolt", "Charge", "Power surge", "Lightning"],
                   ["A little energy. You spend energy to clear obstacles and run workshops.",
                    "More energy.", "A good charge of energy.", "A surge of energy.",
                    "A lightning strike of energy!"]),
    "MagicFlower": ("\U0001F338", None,
                    ["Magic bud", "Magic blossom", "Magic flower", "Magic bouquet", "Magic garden"],
                    ["A magic bud. Every flower that a merge makes breaks one locked cell open.",
                     "A magic blossom. Merge three to unlock another cell.",
                     "A magic flower. Merge three to unlock another cell.",
                     "A magic bouquet. Merge three to unlock another cell.",
                     "A whole magic garden."]),
    "Crystal": ("\U0001F52E", None,
                ["Crystal shard", "Crystal", "Crystal ball", "Crystal orb", "Crystal heart",
                 "Crystal crown"],
                ["A glowing shard. Crystals sell for many coins. Five crystals make only one, not two.",
                 "A crystal. Merge three to get a crystal ball.",
                 "A crystal ball. Merge three to get an orb.",
                 "A crystal orb. Merge three to get a crystal heart.",
                 "A crystal heart. Merge three to get the crystal crown.",
                 "The crystal crown, worth a fortune."]),
}

KIND_NAMES = {  # the name of a whole chain, shown over the merge chain in the item panel
    "Log": "Wood", "Stone": "Stone", "Clay": "Clay", "ClearLog": "Poles", "WoodPlank": "Planks",
    "Cement1": "Mortar", "Cement2": "Concrete", "Brick1": "Bricks", "Brick2": "Roof tiles",
    "AppleTree": "Apple trees", "CornPlant": "Corn", "WheatPlant": "Wheat", "FlyingSeed": "Seeds",
    "Coin": "Coins", "Gem": "Gems", "StarXp": "Experience", "EnergyBall": "Energy",
    "MagicFlower": "Magic flowers", "Crystal": "Crystals",
}

# Items that go to the storehouse and have no levels: kind -> (glyph, disc, name, text)
RESOURCES = {
    "Apple": ("\U0001F34E", "#FFF8E1", "Apple", "A juicy apple from the orchard. Cook it in the pot."),
    "Corn": ("\U0001F33D", "#FFF8E1", "Corn cob", "A sweet corn cob from the corn field. Cook it in the pot."),
    "Wheat": ("\U0001F33E", "#FFF8E1", "Wheat", "Golden wheat from the granary. Cook it in the pot."),
    "Fish": ("\U0001F41F", "#E1F5FE", "Fish", "A fresh fish from the fish farm. Cook it in the pot."),
    "Milk": ("\U0001F95B", "#E1F5FE", "Milk", "Fresh milk from the cow farm. Cook it in the pot."),
    "Egg": ("\U0001F95A", "#E1F5FE", "Egg", "An egg from the chicken coop. Cook it in the pot."),
    "PaintedPlank": ("\U0001F6AA", "#FFE082", "Painted boards",
                     "Painted boards from the paint shop, ready for building houses."),
    "Cement3": ("\U0001F3DB", "#FFE082", "Stone column",
                "A cast stone column from the builder's yard, ready for building houses."),
    "Brick3": ("\U0001F3E0", "#FFE082", "Wall section",
               "A brick wall section from the mason's yard, ready for building houses."),
    "Bread": ("\U0001F35E", "#FFE0B2", "Bread", "A warm loaf of bread."),
    "PopCorn": ("\U0001F37F", "#FFE0B2", "Popcorn", "A bowl of fresh popcorn."),
    "Omlet": ("\U0001F373", "#FFE0B2", "Omelette", "A fluffy omelette."),
    "AppleJuce": ("\U0001F9C3", "#FFE0B2", "Apple juice", "A box of apple juice."),
    "Cheese": ("\U0001F9C0", "#FFE0B2", "Cheese", "A wedge of farm cheese."),
    "FishKebab": ("\U0001F362", "#FFE0B2", "Fish kebab", "Grilled fish on a skewer."),
    "Cookie": ("\U0001F36A", "#FFE0B2", "Cookie", "A crunchy cookie."),
    "CornBread": ("\U0001FAD3", "#FFE0B2", "Corn bread", "A flat corn bread."),
    "JamPancakes": ("\U0001F95E", "#FFE0B2", "Jam pancakes", "Pancakes with apple jam."),
    "IceCream": ("\U0001F368", "#FFE0B2", "Ice cream", "A cup of creamy ice cream."),
    "FichAndChips": ("\U0001F35F", "#FFE0B2", "Fish and chips", "Fried fish with corn chips."),
    "AppleCake": ("\U0001F967", "#FFE0B2", "Apple pie", "A golden apple pie."),
    "BreadedFish": ("\U0001F364", "#FFE0B2", "Breaded fish", "Crispy fish in breadcrumbs."),
}
DISH_HINT = " Characters love it: cook it and feed it to whoever asks for it."

# Chests: kind -> (glyph, [name per grade], text, [drop lines per grade])
def D(kind, count=1, level=1, chance=None):
    line = {"ResourceId": kind, "Count": count, "Level": level}
    if chance is not None:
        line["Chanse"] = chance
    return line


CHESTS = {
    "ChestWood": ("\U0001F9F3", ["Wooden chest", "Big wooden chest", "Huge wooden chest"],
                  "A chest full of wood. Tap Open to drop its contents around it.",
                  [[D("Log", 3), D("Coin", 1, 1, 0.5), D("StarXp", 1)],
                   [D("Log", 3, 2), D("Log", 1, 3, 0.5), D("Coin", 1, 2), D("StarXp", 2)],
                   [D("Log", 3, 3), D("ClearLog", 2), D("Coin", 1, 3), D("StarXp", 1, 2)]]),
    "ChestStone": ("\U0001F5C3", ["Stone chest", "Big stone chest", "Huge stone chest"],
                   "A chest full of stone. Tap Open to drop its contents around it.",
                   [[D("Stone", 3), D("Coin", 1, 1, 0.5), D("StarXp", 1)],
                    [D("Stone", 3, 2), D("Stone", 1, 3, 0.5), D("Coin", 1, 2), D("StarXp", 2)],
                    [D("Stone", 3, 3), D("Cement1", 2), D("Coin", 1, 3), D("StarXp", 1, 2)]]),
    "Jug": ("\U0001FAD9", ["Clay jug", "Big clay jug", "Huge clay jug"],
            "A jug full of clay and energy. Tap Open to pour out its contents.",
            [[D("Clay", 3), D("EnergyBall", 1)],
             [D("Clay", 3, 2), D("Clay", 1, 3, 0.5), D("EnergyBall", 1, 2)],
             [D("Clay", 3, 3), D("Brick1", 2), D("EnergyBall", 1, 3)]]),
    "ChestGold": ("\U0001F4B0", ["Gold chest", "Big gold chest", "Huge gold chest"],
                  "A chest of coins and gems. Tap Open to drop its contents around it.",
                  [[D("Coin", 2, 2), D("Gem", 1, 1, 0.5)],
                   [D("Coin", 2, 3), D("Gem", 2)],
                   [D("Coin", 2, 4), D("Gem", 1, 2), D("Crystal", 1)]]),
    "SeedsBag": ("\U0001F45D", ["Seed bag", "Big seed bag", "Huge seed bag"],
                 "A bag of seeds and young plants. Tap Open to sow them around it.",
                 [[D("FlyingSeed", 3)],
                  [D("FlyingSeed", 5), D("Apple", 1), D("Wheat", 1)],
                  [D("FlyingSeed", 5), D("AppleTree", 1, 2, 0.5), D("CornPlant", 1, 2, 0.5),
                   D("WheatPlant", 1, 2, 0.5), D("Corn", 2)]]),
    "ChestEnergy": ("\U0001F50B", ["Battery", "Big battery", "Huge battery"],
                    "A battery full of energy. Tap Open to release it.",
                    [[D("EnergyBall", 3)],
                     [D("EnergyBall", 2, 2), D("EnergyBall", 2)],
                     [D("EnergyBall", 2, 3), D("EnergyBall", 2, 2)]]),
}

# A falling star drops one line of its grade, chosen evenly: lines are repeated to weight them.
# Level-3 stars merge into locked cells (the asteroid list); the fourth grade exists so that
# level 3 is not the last level (the last level of a chest never merges) and is never reached.
STAR_GRADES = [
    [D("Log"), D("Log"), D("Stone"), D("Stone"), D("Clay"), D("Clay"), D("Coin"), D("StarXp"),
     D("StarXp"), D("EnergyBall"), D("FlyingSeed"), D("FlyingSeed"), D("Apple"), D("Corn"), D("Wheat")],
    [D("Log", 1, 2), D("Stone", 1, 2), D("Clay", 1, 2), D("Coin", 1, 2), D("StarXp", 1, 2),
     D("EnergyBall", 1, 2), D("FlyingSeed"), D("ChestWood"), D("ChestStone"), D("Jug"), D("Crystal"),
     D("Gem")],
    [D("Log", 1, 3), D("Stone", 1, 3), D("Clay", 1, 3), D("Coin", 1, 3), D("StarXp", 1, 3),
     D("EnergyBall", 1, 3), D("Gem", 1, 2), D("MagicFlower"), D("ChestGold"), D("SeedsBag")],
    [D("Log", 1, 4), D("Stone", 1, 4), D("Clay", 1, 4), D("Coin", 1, 4), D("StarXp", 1, 4),
     D("EnergyBall", 1, 4), D("Gem", 1, 3), D("MagicFlower", 1, 2), D("ChestGold", 1, 2),
     D("SeedsBag", 1, 2)],
]
STAR_NAMES = ["Falling star", "Bright falling star", "Blazing falling star", "Giant falling star"]
STAR_TEXT = ("A star fell onto the farm. Tap Open to get what it brought, or merge three: three "
             "blazing stars turn into locked cells with surprises inside.")

ASTEROIDS = [("Crystal", 1), ("Crystal", 2), ("Gem", 2), ("MagicFlower", 1), ("MagicFlower", 2),
             ("ChestGold", 2), ("ChestEnergy", 2), ("SeedsBag", 2), ("Log", 3), ("Stone", 3),
             ("Clay", 3), ("Coin", 4)]

# Obstacles: kind -> (glyph, disc, name, text, [(energy, [drops]) per step])
OBSTACLES = {
    "ObstacleWood1": ("\U0001F342", "#A1887F", "Fallen leaves", "A heap of dry leaves and twigs.",
                      [(2, [D("Log", 2), D("StarXp", 1, 1, 0.5)])]),
    "ObstacleWood2": ("\U0001FAB9", "#A1887F", "Brush pile", "A pile of dead brushwood.",
                      [(3, [D("Log", 1, 2), D("Log", 1)]),
                       (3, [D("Log", 1, 2), D("StarXp", 1), D("Coin", 1)])]),
    "ObstacleWood3": ("\U0001F332", "#A1887F", "Old pine", "An old pine in the way. It takes three goes.",
                      [(4, [D("Log", 2, 2)]),
                       (4, [D("Log", 1, 3), D("Coin", 1, 2)]),
                       (4, [D("Log", 1, 3), D("StarXp", 1, 2), D("ChestWood", 1)])]),
    "ObstacleStone1": ("\u26F0", "#90A4AE", "Rock pile", "A pile of loose rocks.",
                       [(2, [D("Stone", 2), D("StarXp", 1, 1, 0.5)])]),
    "ObstacleStone2": ("\U0001F5FB", "#90A4AE", "Crag", "A rocky crag.",
                       [(3, [D("Stone", 1, 2), D("Stone", 1)]),
                        (3, [D("Stone", 1, 2), D("StarXp", 1), D("Coin", 1)])]),
    "ObstacleStone3": ("\U0001F3D4", "#90A4AE", "Cliff", "A tall cliff. It takes three goes.",
                       [(4, [D("Stone", 2, 2)]),
                        (4, [D("Stone", 1, 3), D("Coin", 1, 2)]),
                        (4, [D("Stone", 1, 3), D("StarXp", 1, 2), D("ChestStone", 1)])]),
    "ObstacleClay1": ("\U0001F3DC", "#BCAAA4", "Clay bank", "A dry bank of clay.",
                      [(2, [D("Clay", 2), D("StarXp", 1, 1, 0.5)])]),
    "ObstacleClay2": ("\U0001F30B", "#BCAAA4", "Mud mound", "A mound of sticky mud.",
                      [(3, [D("Clay", 1, 2), D("Clay", 1)]),
                       (3, [D("Clay", 1, 2), D("StarXp", 1), D("EnergyBall", 1)])]),
    "ObstacleClay3": ("\U0001F3DA", "#BCAAA4", "Ruined hut", "An old clay hut, falling apart. It takes three goes.",
                      [(4, [D("Clay", 2, 2)]),
                       (4, [D("Clay", 1, 3), D("Coin", 1, 2)]),
                       (4, [D("Clay", 1, 3), D("StarXp", 1, 2), D("Jug", 1)])]),
}

# Workshops: kind -> (glyph, name, text, source kind, product, tier)
WORKSHOPS = {
    "LogClearingWorkshop": ("\U0001FA93", "Woodcutter's block", "Trims logs into poles.", "Log", "ClearLog", 1),
    "Cement1Workshop": ("\u26CF", "Quarry", "Cuts stone and grinds it into mortar.", "Stone", "Cement1", 1),
    "Brick1Workshop": ("\U0001F525", "Kiln", "Fires clay into bricks.", "Clay", "Brick1", 1),
    "PlankWorkshop": ("\U0001FA9A", "Sawmill", "Saws poles into planks.", "ClearLog", "WoodPlank", 2),
    "Cement2Workshop": ("\U0001F6E2", "Mixer", "Mixes mortar into concrete blocks.", "Cement1", "Cement2", 2),
    "Brick2Workshop": ("\U0001F3ED", "Brickworks", "Presses bricks into roof tiles.", "Brick1", "Brick2", 2),
    "PlankPaintingWorkshop": ("\U0001F3A8", "Paint shop", "Paints planks into boards for houses.", "WoodPlank", "PaintedPlank", 3),
    "Cement3Workshop": ("\U0001F3D7", "Builder's yard", "Casts concrete into stone columns.", "Cement2", "Cement3", 3),
    "Brick3Workshop": ("\U0001F6E0", "Mason's yard", "Builds wall sections from roof tiles.", "Brick2", "Brick3", 3),
    "AppleWorkshop": ("\U0001F9FA", "Orchard", "Gives apples.", "AppleTree", "Apple", 0),
    "CornWorkshop": ("\U0001F69C", "Corn field", "Gives corn cobs.", "CornPlant", "Corn", 0),
    "WheatWorkshop": ("\U0001F6D6", "Granary", "Gives wheat.", "WheatPlant", "Wheat", 0),
}
WORKSHOP_HINT = (" Tap Take to produce; it needs energy and rests between goes. When it is worn out, "
                 "dismantle it for a last reward.")
# tier -> (items per step, energy per step, seconds before each step)
TIERS = {
    1: (3, 1, [15, 30, 30, 45, 45, 60, 60, 90, 90, 120]),
    2: (3, 2, [30, 45, 60, 60, 90, 90, 120, 120, 150, 180]),
    3: (1, 3, [60, 90, 120, 150, 180, 210, 240, 300]),
    0: (2, 1, [20, 40, 60, 60, 90, 90, 120, 120]),
}
BASIC_OF = {"ClearLog": "Log", "Cement1": "Stone", "Brick1": "Clay"}
CHEST_OF = {"Log": "ChestWood", "Stone": "ChestStone", "Clay": "Jug"}


def workshop_drops(source, product, tier):
    if tier == 1:
        return [D(source, 1, 3), D(source, 2, 2), D("Coin", 1, 2), D("StarXp", 1, 2)]
    if tier == 2:
        return [D(source, 2, 2), D("Coin", 1, 3), D("StarXp", 1, 2), D(CHEST_OF[BASIC_OF[source]], 1)]
    if tier == 3:
        # not the finished product itself: a break-up gives every unit a level, and finished goods have none
        return [D(source, 1, 2), D("Coin", 2, 3), D("StarXp", 1, 3), D("Gem", 1, 2)]
    return [D(source, 1), D("FlyingSeed", 2), D("StarXp", 1)]


RECIPES = [  # result, components, cook time, price
    ("Bread", [("Wheat", 3)], 60, 10),
    ("PopCorn", [("Corn", 3)], 60, 10),
    ("AppleJuce", [("Apple", 3)], 60, 10),
    ("CornBread", [("Corn", 2), ("Wheat", 2)], 120, 14),
    ("JamPancakes", [("Apple", 2), ("Wheat", 2)], 120, 14),
    ("Omlet", [("Egg", 2), ("Milk", 1)], 90, 16),
    ("Cheese", [("Milk", 3)], 150, 18),
    ("FishKebab", [("Fish", 2), ("Wheat", 1)], 120, 16),
    ("Cookie", [("Wheat", 2), ("Egg", 1), ("Milk", 1)], 150, 18),
    ("IceCream", [("Milk", 2), ("Egg", 1), ("Apple", 1)], 180, 20),
    ("FichAndChips", [("Fish", 2), ("Corn", 2)], 180, 24),
    ("AppleCake", [("Apple", 3), ("Wheat", 2), ("Egg", 1)], 240, 30),
    ("BreadedFish", [("Fish", 1), ("Wheat", 2), ("Egg", 1)], 180, 24),
]


def R(kind, count=1, level=1):
    return {"ItemId": kind, "Count": count, "Level": level}


# What a meal earns, by dish: roughly twice what its ingredients would sell for, paid in coins and
# experience, with energy or a gem for the dishes that need house products.
DISH_REWARDS = {
    "Bread": [R("Coin", 1, 3), R("StarXp", 1, 2)],
    "PopCorn": [R("Coin", 1, 3), R("StarXp", 1, 2)],
    "AppleJuce": [R("Coin", 1, 3), R("StarXp", 1, 2)],
    "CornBread": [R("Coin", 1, 3), R("StarXp", 1, 2), R("EnergyBall", 1, 2)],
    "JamPancakes": [R("Coin", 1, 3), R("StarXp", 1, 2), R("EnergyBall", 1, 2)],
    "Omlet": [R("Coin", 1, 3), R("StarXp", 1, 2), R("EnergyBall", 1, 2)],
    "Cheese": [R("Coin", 1, 3), R("StarXp", 1, 3)],
    "FishKebab": [R("Coin", 1, 3), R("StarXp", 1, 2), R("EnergyBall", 1, 2)],
    "Cookie": [R("Coin", 2, 3), R("StarXp", 1, 2)],
    "IceCream": [R("Coin", 2, 3), R("StarXp", 1, 2), R("Gem", 1)],
    "FichAndChips": [R("Coin", 1, 4), R("StarXp", 1, 2)],
    "AppleCake": [R("Coin", 1, 4), R("StarXp", 1, 3), R("Gem", 1)],
    "BreadedFish": [R("Coin", 1, 4), R("StarXp", 1, 2), R("EnergyBall", 1, 2)],
}

CHARACTERS = [  # id, glyph, seconds between meals, [(dish, count)]
    ("Sheriff", "\U0001F920", 300, [("Bread", 1), ("CornBread", 1), ("FishKebab", 1), ("BreadedFish", 1),
                                    ("AppleCake", 1)]),
    ("Dog", "\U0001F436", 180, [("Bread", 1), ("Cookie", 1), ("FishKebab", 1), ("Cheese", 1), ("Omlet", 1)]),
    ("Chicken", "\U0001F414", 150, [("PopCorn", 2), ("CornBread", 1), ("Bread", 1), ("Cookie", 1)]),
    ("Cow", "\U0001F42E", 240, [("AppleJuce", 2), ("JamPancakes", 1), ("IceCream", 1), ("AppleCake", 1)]),
    ("Cat", "\U0001F431", 210, [("JamPancakes", 1), ("FichAndChips", 1), ("BreadedFish", 1), ("Omlet", 1),
                                ("IceCream", 1)]),
]

# Houses in the order the game binds them; the basket product of each is fixed by the game
# (coins, nothing for the storage, fish, milk, eggs).
HOUSES = [  # id, glyph, seconds per basket at grade 1 with 0 stars
    ("SheriffHouse", "\U0001F3E1", 240),
    ("Storage", "\U0001F3EC", 240),
    ("FishFarm", "\U0001F3A3", 150),
    ("CowFarm", "\U0001F404", 180),
    ("ChickenCoop", "\U0001F413", 120),
]

VALUES = {  # a level is worth three of the level below, so merging never loses value
    "_coinValues": [1, 3, 10, 30, 100, 300],
    "_energyValues": [1, 3, 10, 30, 100],
    "_xpValues": [1, 3, 10, 30, 100],
    "_gemsValues": [1, 3, 10, 30, 100],
}

SELL = {  # kind -> price of each level (coins)
    "Log": [1, 3, 9, 27], "Stone": [1, 3, 9, 27], "Clay": [1, 3, 9, 27],
    "ClearLog": [4, 12, 36], "Cement1": [4, 12, 36], "Brick1": [4, 12, 36],
    "WoodPlank": [10, 30, 90], "Cement2": [10, 30, 90], "Brick2": [10, 30, 90],
    "PaintedPlank": [60], "Cement3": [60], "Brick3": [60],
    "AppleTree": [3, 9, 27], "CornPlant": [3, 9, 27], "WheatPlant": [3, 9, 27],
    "Apple": [2], "Corn": [2], "Wheat": [2], "Fish": [4], "Milk": [4], "Egg": [4],
    "FlyingSeed": [1],
    "Crystal": [15, 45, 135, 400, 1200, 3600],
    "MagicFlower": [8, 24, 72, 216, 650],
}
for _dish, _parts, _time, _price in RECIPES:
    SELL[_dish] = [_price]

# ---------------------------------------------------------------------------------------------------
# The farm: 9 columns by 11 rows, as Tiled shows it (row 0 at the top). Rows 6 to 10 are open from
# the start, row 5 opens at player level 1, row 4 at 2, row 3 at 3, row 2 at 4 and rows 0-1 at 5.
# "." empty, "#" an empty locked cell, "#Kind3" a locked cell hiding that item, "Kind3" an item of
# that kind and level, an obstacle or chest kind, or a character.
FARM = [
    "#Crystal4    ObstacleWood2  #            ObstacleClay2  #MagicFlower2 ObstacleStone3 #            ObstacleWood3  #SeedsBag2",
    "ObstacleClay3 #            ObstacleStone3 .             Crystal3      .              ObstacleWood3  #ChestGold2  ObstacleStone2",
    "#            ObstacleStone3 .             ChestGold1    ObstacleWood3 .              MagicFlower1   ObstacleClay3 #Gem2",
    "ObstacleWood3 MagicFlower1 .              ObstacleStone2 Jug1         .              MagicFlower1   #Crystal2    ObstacleClay2",
    "ObstacleStone2 .           Clay2          Clay2         ObstacleWood2 AppleTree2     #ChestEnergy1  ObstacleClay2 .",
    "ObstacleWood2 ObstacleStone1 .            ChestStone1   .             ObstacleClay1  Stone3         #Log3        ObstacleWood1",
    "#ChestGold1  .             ObstacleWood1  .             #Crystal2     .              ObstacleStone1 .            #ChestEnergy1",
    "Stone1       Stone1        .              Log3          Log4          Log4           .              ObstacleClay1 .",
    "EnergyBall2  StarXp1       Stone1         Log3          Log2          Log2           .              Coin1        Coin1",
    "SeedsBag1    .             StarXp1        StarXp1       .             .              Log2           .            Coin2",
    "Dog          ChestWood1    Chicken        StarXp2       Sheriff       Coin1          Cow            Coin2        Cat",
]
OPEN_LEVEL_OF_ROW = [5, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0]

# Rewards of each player level (entry 1 when the player reaches level 1): chests and currencies,
# never experience (it would start the next level-up at once).
def level_rewards(level):
    if level == 1:
        return [R("Coin", 2, 2), R("EnergyBall", 1, 2)]
    coin = (R("Coin", 2, 2) if level < 5 else R("Coin", 1, 3) if level < 10 else R("Coin", 2, 3)
            if level < 20 else R("Coin", 1, 4) if level < 30 else R("Coin", 2, 4))
    grade = 1 if level < 10 else 2 if level < 25 else 3
    cycle = ["ChestWood", "ChestStone", "Jug", "SeedsBag", "ChestGold", "ChestEnergy"]
    rewards = [coin, R(cycle[(level - 2) % len(cycle)], 1, grade)]
    if level % 2 == 1:
        rewards.append(R("EnergyBall", 1, 2 if level < 10 else 3 if level < 30 else 4))
    if level % 5 == 0:
        rewards.append(R("Gem", 1, min(5, 1 + level // 10)))
    return rewards


# ---------------------------------------------------------------------------------------------------
# Texts the game itself shows (fixed keys).
FIXED_TEXTS = [
    ("Game Messages/GameMessage_FullStorage_Caption", "Storage is full"),
    ("Game Messages/GameMessage_FullStorage_Text", "There is no room left in the storage. Use or sell stored items, or buy another slot."),
    ("Game Messages/GameMessage_FullStorage_ButtonText", "OK"),
    ("Game Messages/GameMessage_NoEnergy_Caption", "Out of energy"),
    ("Game Messages/GameMessage_NoEnergy_Text", "You need more energy. Energy refills over time, or collect energy from the board."),
    ("Game Messages/GameMessage_NoEnergy_ButtonText", "OK"),
    ("Game Messages/GameMessage_NoCoins_Caption", "Not enough coins"),
    ("Game Messages/GameMessage_NoCoins_Text", "You need more coins. Collect coins or sell items to earn them."),
    ("Game Messages/GameMessage_NoCoins_ButtonText", "OK"),
    ("Game Messages/GameMessage_NoFreeCells_Caption", "No free space"),
    ("Game Messages/GameMessage_NoFreeCells_Text", "The board is full. Merge, sell or store some items to make room."),
    ("Game Messages/GameMessage_NoFreeCells_ButtonText", "OK"),
    ("Game Messages/GameMessage_NoGems_Caption", "Not enough gems"),
    ("Game Messages/GameMessage_NoGems_Text", "You need more gems for this."),
    ("Game Messages/GameMessage_NoGems_ButtonText", "OK"),
    ("Game Messages/GameMessage_PotExists_Caption", "The pot is busy"),
    ("Game Messages/GameMessage_PotExists_Text", "There is already a pot on the board. Finish that dish first."),
    ("Game Messages/GameMessage_PotExists_ButtonText", "OK"),
    ("Game Messages/GameMessage_WaitForTask_Caption", "Not yet"),
    ("Game Messages/GameMessage_WaitForTask_Text", "Finish your current task first."),
    ("Game Messages/GameMessage_WaitForTask_ButtonText", "OK"),
    ("Game Messages/GameMessage_OpenedChests_Text", "An opened chest can not be merged. Empty it first."),
    ("UI/Apply", "Collect"),
    ("UI/Deconstruct", "Dismantle"),
    ("UI/Execute", "Go"),
    ("UI/Find", "Find"),
    ("UI/NoTasks", "No tasks right now. Keep merging!"),
    ("UI/Skip", "Skip"),
    ("UI/Tasks", "Tasks"),
    ("UI/ForFree", "Free"),
    ("UI/Free", "Free"),
    ("UI/LevelIncreased", "Level up!"),
    ("UI/Ready", "Ready!"),
    ("UI/Take", "Take"),
    ("UI/TaskCompleted", "Task completed!"),
    ("UI/Wnd_Bank_CaptionCoins", "Coins"),
    ("UI/Wnd_Bank_CaptionEnergy", "Energy"),
    ("UI/Wnd_Bank_CaptionGems", "Gems"),
    ("UI/Wnd_ItemInfo_getFromChest", "Open"),
    ("UI/Wnd_ItemInfo_mine", "Clear"),
    ("UI/Wnd_ItemInfo_remove", "Remove"),
    ("UI/Wnd_ItemInfo_sell", "Sell"),
    ("UI/Wnd_Speedup_speedup", "Speed up"),
    ("UI/CharacterSheriff", "Sheriff Bill"),
    ("UI/CharacterDog", "Rex"),
    ("UI/CharacterChicken", "Clucky"),
    ("UI/CharacterCow", "Daisy"),
    ("UI/CharacterCat", "Misty"),
    ("UI/CharacterPanel_SheriffInfo", "The sheriff keeps the settlement in order and never says no to a hearty meal."),
    ("UI/CharacterPanel_DogInfo", "Rex guards the storage and is always hungry."),
    ("UI/CharacterPanel_ChickenInfo", "Clucky runs the chicken coop and loves anything made of corn."),
    ("UI/CharacterPanel_CowInfo", "Daisy lives on the cow farm and has a sweet tooth for apples."),
    ("UI/CharacterPanel_CatInfo", "Misty keeps the fish farm and adores fish dishes."),
    ("UI/House_Info_Panel_Sheriff", "Sheriff's house"),
    ("UI/House_Info_Panel_Dog", "Storage"),
    ("UI/House_Info_Panel_Chicken", "Chicken coop"),
    ("UI/House_Info_Panel_Cow", "Cow farm"),
    ("UI/House_Info_Panel_Cat", "Fish farm"),
    ("UI/House_Info_Panel_SheriffBroken_Caption", "Ruined sheriff's house"),
    ("UI/House_Info_Panel_DogBroken_Caption", "Ruined storage"),
    ("UI/House_Info_Panel_ChickenBroken_Caption", "Ruined chicken coop"),
    ("UI/House_Info_Panel_CowBroken_Caption", "Ruined cow farm"),
    ("UI/House_Info_Panel_CatBroken_Caption", "Ruined fish farm"),
    ("UI/House_Info_Panel_Broken_Text", "Only ruins are left. Complete tasks to rebuild it."),
    ("UI/House_Info_Panel_Level0_Sheriff_Text", "Sheriff's house: building site"),
    ("UI/House_Info_Panel_Level0_Dog_Text", "Storage: building site"),
    ("UI/House_Info_Panel_Level0_Chicken_Text", "Chicken coop: building site"),
    ("UI/House_Info_Panel_Level0_Cow_Text", "Cow farm: building site"),
    ("UI/House_Info_Panel_Level0_Cat_Text", "Fish farm: building site"),
    ("UI/House_Info_Panel_Level0_Text", "The site is cleared. Complete tasks to build the house."),
    ("UI/House_Info_Panel_Level_Text", " (grade {N}, stars: {M})"),
    ("UI/House_Info_Panel_Dog_Text", "Keeps items off the board. Every level of the storage adds a free slot."),
    ("UI/House_Info_Panel_Producing_Text", "Next basket in {N}"),
    ("UI/House_Info_Panel_Paused_Text", "All baskets are full. Take them!"),
    ("UI/House_Info_Panel_Upgrading_Text", ": building"),
    ("UI/House_Info_Panel_UpgradingRemain", "Ready in {N}"),
    ("UI/House_Info_Panel_ButtonText", "OK"),
]

# ---------------------------------------------------------------------------------------------------
sprites = []
sprite_names = set()


def sprite(name, glyph="", **kw):
    assert name not in sprite_names, name
    sprite_names.add(name)
    entry = {"Name": name}
    if glyph:
        entry["Glyph"] = glyph
    for key in ("Tint", "Scale", "Badge", "BadgeColor", "Background", "Shape"):
        if key in kw and kw[key] is not None:
            entry[key] = kw[key]
    sprites.append(entry)
    return name


texts = []
text_keys = set()


def text(key, value):
    assert key not in text_keys, key
    assert "\\" not in value and "\n" not in value, key
    text_keys.add(key)
    texts.append((key, value))
    return key


used_glyphs = {}


def glyph_for(kind, glyph):
    # one look per kind: two kinds with the same glyph would read alike on the board
    assert glyph not in used_glyphs, (kind, used_glyphs.get(glyph))
    used_glyphs[glyph] = kind
    return glyph


# Glyphs drawn small inside their em box get a larger scale so they fill the disc like the others.
GLYPH_SCALE = {"\U0001F53A": 1.6, "\U0001F962": 1.15}


def level_sprite(prefix, glyph, level, count, tint=None):
    scale = round(level_scale(level, count) * GLYPH_SCALE.get(glyph, 1.0), 2)
    return sprite(f"{prefix}{level}", glyph, Tint=tint, Scale=scale, Badge=level,
                  BadgeColor=LEVEL_BADGE[level - 1], Background=LEVEL_DISC[level - 1], Shape="Disc")


items_info = []


def info(kind, name, levels):
    """levels: list of (caption, text); one entry per level."""
    key = text(f"Items/{kind}_Name", name)
    entries = []
    for i, (caption, body) in enumerate(levels, start=1):
        suffix = str(i) if len(levels) > 1 else ""
        entries.append({"CaptionKey": text(f"Items/{kind}{suffix}_Caption", caption),
                        "TextKey": text(f"Items/{kind}{suffix}_Text", body)})
    items_info.append({"Id": kind, "ItemInfoKey": key, "Levels": entries})


# Board tiles
sprite("Ground", Background="#9CCC65", Shape="Square")
sprite("GroundDark", Background="#8BC34A", Shape="Square")
sprite("LockedCell", Background="#455A6499", Shape="Square")
for k in range(1, 6):
    sprite(f"Cloud{k}", "\u2601", Scale=0.7, Badge=k, BadgeColor="#90A4AE", Background="#ECEFF1", Shape="Square")
sprite("CellReserved", Background="#FFFFFFB0", Shape="Frame")
sprite("SelectionFrame", Background="#FFEB3B", Shape="Frame")
sprite("Locker", glyph_for("LockedCellMarker", "\U0001F512"), Scale=0.6, Background="#B0BEC5", Shape="Square")
sprite("UnlockStar", glyph_for("UnlockStar", "\u2728"), Scale=0.6)
sprite("Pot", glyph_for("Pot", "\U0001F372"), Scale=0.8, Background="#FFE0B2", Shape="Disc")

# Icons of the interface
sprite("IconSale", "\U0001FA99", Scale=0.8)
sprite("IconTrash", glyph_for("IconTrash", "\U0001F5D1"), Scale=0.8)
sprite("IconUnpack", glyph_for("IconUnpack", "\U0001F4E4"), Scale=0.8)
sprite("IconProfile", glyph_for("IconProfile", "\u2764"), Scale=0.8)
sprite("IconStorage", glyph_for("IconStorage", "\U0001F4E5"), Scale=0.8)
sprite("IconCoins", "\U0001FA99", Scale=0.8)
sprite("IconGems", "\U0001F48E", Scale=0.8)
sprite("IconEnergy", "\u26A1", Scale=0.8)
sprite("IconXp", "\u2B50", Scale=0.8)
sprite("IconBoard", glyph_for("IconBoard", "\U0001F532"), Scale=0.8)

# Chains
mergable = []
for kind, (glyph, tint, names, bodies) in CHAINS.items():
    glyph_for(kind, glyph)
    count = len(names)
    levels = [level_sprite(kind, glyph, lv, count, tint) for lv in range(1, count + 1)]
    mergable.append({"Id": kind, "Levels": levels})
    info(kind, KIND_NAMES[kind], list(zip(names, bodies)))

# Collectable (storehouse) resources
resources = []
for kind, (glyph, disc, name, body) in RESOURCES.items():
    glyph_for(kind, glyph)
    resources.append({"Id": kind, "Sprite": sprite(kind, glyph, Scale=0.75, Background=disc, Shape="Disc")})
    is_dish = any(r[0] == kind for r in RECIPES)
    info(kind, name, [(name, body + (DISH_HINT if is_dish else ""))])

# Obstacles
obstacles = []
for kind, (glyph, disc, name, body, steps) in OBSTACLES.items():
    glyph_for(kind, glyph)
    obstacles.append({
        "Id": kind,
        "Sprite": sprite(kind, glyph, Scale=0.85, Background=disc, Shape="Square"),
        "Steps": [{"DropResources": drops, "DelayMilliseconds": 0, "RequiredEnergy": energy}
                  for energy, drops in steps],
    })
    steps_text = "one go" if len(steps) == 1 else f"{len(steps)} goes"
    info(kind, name, [(name, f"{body} Tap Clear to clear it with energy ({steps_text}); it drops resources.")])

# Chests
chests = []
for kind, (glyph, names, body, grades) in CHESTS.items():
    glyph_for(kind, glyph)
    chests.append({"Id": kind, "Grades": [
        {"Sprite": level_sprite(kind, glyph, g, len(grades)), "DropResources": drops}
        for g, drops in enumerate(grades, start=1)]})
    info(kind, names[0], [(n, body + (" Merge three closed chests to get a bigger one."
                                      if g < len(grades) else "")) for g, n in enumerate(names, start=1)])
glyph_for("FlyingStar", "\u2604")
chests.append({"Id": "FlyingStar", "Grades": [
    {"Sprite": level_sprite("FlyingStar", "\u2604", g, len(STAR_GRADES)), "DropResources": drops}
    for g, drops in enumerate(STAR_GRADES, start=1)]})
info("FlyingStar", STAR_NAMES[0], [(n, STAR_TEXT) for n in STAR_NAMES])

# Workshops
workshops = []
for kind, (glyph, name, body, source, product, tier) in WORKSHOPS.items():
    glyph_for(kind, glyph)
    per_step, energy, times = TIERS[tier]
    ready = sprite(f"{kind}Ready", glyph, Scale=0.85, Background="#A5D6A7", Shape="Square")
    busy = sprite(f"{kind}Producing", glyph, Tint="#B0B0B0", Scale=0.8, Badge="...", BadgeColor="#FFFFFF",
                  Background="#CFD8DC", Shape="Square")
    broken = sprite(f"{kind}Broken", glyph, Tint="#8D6E63", Scale=0.7, Badge="x", BadgeColor="#E57373",
                    Background="#795548", Shape="Square")
    workshops.append({
        "Id": kind, "ResourceId": source, "ProducingResourceId": product,
        "ReadySprite": ready, "ProducingSprite": busy, "BrokenSprite": broken,
        "ProductionSteps": [{"ResourcesCount": per_step, "RequiredEnergy": energy, "ProducingTime": t}
                            for t in times],
        "DropResources": workshop_drops(source, product, tier),
    })
    info(kind, name, [(name, body + WORKSHOP_HINT),
                      (f"Worn-out {name[0].lower() + name[1:]}",
                       "It has done its work. Tap Dismantle to take it apart and get a last reward.")])

# Characters
character_sprites = []
for cid, glyph, _, _ in CHARACTERS:
    glyph_for(cid, glyph)
    portrait = sprite(f"{cid}Portrait", glyph, Scale=1.0, Background="#FFF3E0", Shape="Square")
    tile = sprite(f"{cid}Tile", glyph, Scale=0.9, Background="#FFFDE7", Shape="Disc")
    character_sprites.append({"CharacterId": cid, "PortraitSpite": portrait, "CharacterTile": tile})
info("LockedCellMarker", "Locked cell", [("Locked cell", "Something waits under this lock. Pay coins to remove it, "
                                          "or merge magic flowers to break it open.")])
info("Pot", "Cooking pot", [("Cooking pot", "The pot cooks a dish from the ingredients you put in.")])

# Houses
houses = []
for hid, glyph, t0 in HOUSES:
    glyph_for(hid, glyph)
    grades = []
    for g in range(1, 4):
        base = int(t0 * (1.0, 0.66, 0.44)[g - 1])
        times = [int(round(base * (1 - 0.06 * s) / 10.0)) * 10 for s in range(6)]
        grades.append({"Sprite": sprite(f"{hid}{g}", glyph, Scale=0.6 + 0.15 * g, Badge=g,
                                        BadgeColor=LEVEL_BADGE[g], Background=LEVEL_DISC[g], Shape="Square"),
                       "BuildTime": 300 * g,
                       "StarsTimeConfig": [{"TimeOfRespawnResource": t} for t in times]})
    houses.append({"_houseId": hid, "_levels": grades,
                   "_buildingModel": {"CurrentLevel": -1, "IsBuildCompleted": False, "IsBuildingInProgress": False,
                                      "RemainingUpgradeTime": 0}})

# Merge chains of the item panel: a chain ends where its top level turns into a workshop, and the
# workshop's own products start the next chain (at most 13 entries, so the panel shows every place).
def chain_of(kind, count):
    return [{"Id": kind, "Level": lv} for lv in range(1, count + 1)]


def levels_of(kind):
    return len(CHAINS[kind][2])


panel_chains = []
for start in ("Log", "Stone", "Clay"):
    tier1 = next(k for k, w in WORKSHOPS.items() if w[3] == start)
    product1 = WORKSHOPS[tier1][4]
    tier2 = next(k for k, w in WORKSHOPS.items() if w[3] == product1)
    product2 = WORKSHOPS[tier2][4]
    tier3 = next(k for k, w in WORKSHOPS.items() if w[3] == product2)
    panel_chains.append(chain_of(start, levels_of(start)) + [{"Id": tier1, "Level": 1}]
                        + chain_of(product1, levels_of(product1)) + [{"Id": tier2, "Level": 1}])
    panel_chains.append(chain_of(product2, levels_of(product2)) + [{"Id": tier3, "Level": 1},
                                                                    {"Id": WORKSHOPS[tier3][4], "Level": 1}])
for plant in ("AppleTree", "CornPlant", "WheatPlant"):
    shop = next(k for k, w in WORKSHOPS.items() if w[3] == plant)
    panel_chains.append(chain_of(plant, levels_of(plant)) + [{"Id": shop, "Level": 1},
                                                             {"Id": WORKSHOPS[shop][4], "Level": 1}])
panel_chains.append([{"Id": "FlyingSeed", "Level": 1}])
for kind in ("Coin", "Gem", "StarXp", "EnergyBall", "MagicFlower", "Crystal"):
    panel_chains.append(chain_of(kind, levels_of(kind)))
for kind, (_, _, _, grades) in CHESTS.items():
    panel_chains.append(chain_of(kind, len(grades)))
panel_chains.append(chain_of("FlyingStar", 3) + [{"Id": "LockedCellMarker", "Level": 1}])
for chain in panel_chains:
    assert len(chain) <= 13, chain

# Texts of the fixed keys
for key, value in FIXED_TEXTS:
    text(key, value)

# ---------------------------------------------------------------------------------------------------
# Output helpers: small records stay on one line, so the files read like tables.
def dump(value, indent=0, width=110):
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        parts = [f"{pad}{json.dumps(k, ensure_ascii=False)}: {dump(v, indent + 2, width)}"
                 for k, v in value.items()]
        return "{\n" + ",\n".join(parts) + "\n" + " " * indent + "}"
    parts = [pad + dump(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(parts) + "\n" + " " * indent + "]"


def write(rel, value):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(value if isinstance(value, str) else dump(value) + "\n")


# Level map --------------------------------------------------------------------------------------------
tiles = []  # (sprite) in tileset order; gid = index + 1


def tile(name):
    assert name in sprite_names, name
    if name not in tiles:
        tiles.append(name)
    return tiles.index(name) + 1


# the tileset is also the designer's palette: every ground, cloud, lock and placeable item
for name in ("Ground", "GroundDark", "LockedCell") + tuple(f"Cloud{k}" for k in range(1, 6)):
    tile(name)
for m in mergable:
    for name in m["Levels"]:
        tile(name)
for r in resources:
    tile(r["Sprite"])
for o in obstacles:
    tile(o["Sprite"])
for c in chests:
    for g in c["Grades"]:
        tile(g["Sprite"])
for c in character_sprites:
    tile(c["CharacterTile"])

CHARACTER_IDS = {c[0] for c in CHARACTERS}


def item_sprite(code):
    if code in CHARACTER_IDS:
        return f"{code}Tile"
    if code in OBSTACLES:
        return code
    if code in RESOURCES:
        return code
    assert code[-1].isdigit(), code
    kind, level = code.rstrip("0123456789"), int(code[len(code.rstrip("0123456789")):])
    assert kind in CHAINS or kind in CHESTS, code
    count = len(CHAINS[kind][2]) if kind in CHAINS else len(CHESTS[kind][3])
    assert 1 <= level <= count, code
    return f"{kind}{level}"


rows = [r.split() for r in FARM]
height, width = len(rows), len(rows[0])
assert all(len(r) == width for r in rows)
layer_level, layer_items, layer_locked, layer_clouds = [], [], [], []
for y, row in enumerate(rows):
    for x, code in enumerate(row):
        layer_level.append(tile("Ground" if (x + y) % 2 == 0 else "GroundDark"))
        locked = code.startswith("#")
        item = code[1:] if locked else code
        layer_locked.append(tile("LockedCell") if locked else 0)
        layer_items.append(0 if item in ("", ".") else tile(item_sprite(item)))
        k = OPEN_LEVEL_OF_ROW[y]
        layer_clouds.append(tile(f"Cloud{k}") if k > 0 else 0)


def layer_json(lid, name, data):
    lines = ",\n".join("        " + ", ".join(f"{v:3d}" for v in data[r * width:(r + 1) * width])
                       for r in range(height))
    return ("    {\n"
            f'      "id": {lid}, "name": "{name}", "type": "tilelayer", "visible": true, "opacity": 1,\n'
            f'      "x": 0, "y": 0, "width": {width}, "height": {height}, "encoding": "csv",\n'
            '      "data": [\n' + lines + "\n      ]\n    }")


tmj = ("{\n"
       '  "type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",\n'
       f'  "renderorder": "right-down", "infinite": false, "width": {width}, "height": {height},\n'
       '  "tilewidth": 64, "tileheight": 64, "nextlayerid": 5, "nextobjectid": 1,\n'
       '  "tilesets": [ { "firstgid": 1, "source": "tiles.tsj" } ],\n'
       '  "layers": [\n'
       + ",\n".join([layer_json(1, "level", layer_level), layer_json(2, "interactive", layer_items),
                     layer_json(3, "locked", layer_locked), layer_json(4, "clouds", layer_clouds)])
       + "\n  ]\n}\n")

tsj = {"type": "tileset", "version": "1.10", "tiledversion": "1.10.2", "name": "hearthly",
       "tilewidth": 64, "tileheight": 64, "tilecount": len(tiles), "columns": 0, "margin": 0, "spacing": 0,
       "grid": {"orientation": "orthogonal", "width": 64, "height": 64},
       "tiles": [{"id": i, "properties": [{"name": "sprite", "type": "string", "value": name}]}
                 for i, name in enumerate(tiles)]}

# ---------------------------------------------------------------------------------------------------
economy.add_sprites_and_texts(sprite, text)
write("config/game.json", {
    "_occupiedCellIndicator": "CellReserved",
    "_collectableItems": [],
    "_unlockStar": "UnlockStar",
    "_potSprite": "Pot",
    "_selectionSprite": "SelectionFrame",
    "_lockerTile": "Locker",
    "_caracterSprites": character_sprites,
    "_unlockCellPrice": 100,
    "Workshops": workshops,
    "Resources": resources,
    "MergableSprites": mergable,
    "Buildings": economy.house_pictures(sprite),
    "_obstacles": obstacles,
})
write("config/chests.json", {"_chests": chests})
write("config/mergechains.json", {"Chains": [{"Chain": c} for c in panel_chains]})
write("config/asteroids.json", {"_lockedList": [{"Id": k, "Level": lv} for k, lv in ASTEROIDS]})
write("config/itemsinfo.json", {"_itemsInfoList": items_info})
write("config/removetypes.json", {"_saleSprite": "IconSale", "_trashSprite": "IconTrash",
                                  "_unpackSprite": "IconUnpack", "_profileSprite": "IconProfile",
                                  "_storageButton": "IconStorage"})
write("config/values.json", {k: {"Values": v} for k, v in VALUES.items()})
write("config/prices.json", {"_itemPrices": [{"ItemId": k, "Level": lv, "Price": p}
                                             for k, ps in SELL.items() for lv, p in enumerate(ps, start=1)]})
write("config/recipies.json", {"_recipies": [
    {"Components": [{"ItemId": k, "Count": n} for k, n in parts], "CookTime": t, "Price": p, "Result": res}
    for res, parts, t, p in RECIPES]})
write("config/levelluprewards.json", {"LevelsRewards": [{"Rewards": level_rewards(lv)} for lv in range(1, 41)]})
write("config/cellunlock.json", {"_startPrice": 50, "_priceStep": 20})
write("config/storehouse.json", {"_coefficient": 5})
write("config/characters.json", {"Characters": [
    {"CharacterId": cid, "TimeToStarve": starve,
     "Dishes": [{"ItemId": dish, "Count": n, "Rewards": [dict(r, Count=r["Count"] * n) for r in DISH_REWARDS[dish]]}
                for dish, n in dishes]}
    for cid, _, starve, dishes in CHARACTERS]})
write("config/flyingseeds.json", {"_minInSet": 2, "_maxInSet": 4, "_minDelay": 60, "_maxDelay": 120,
                                  "_seedSpeed": 1.2})
write("config/flyingstars.json", {"_minDelay": 8, "_maxDelay": 15, "_speed": 8, "_lvl1Chance": 100,
                                  "_lvl2Chance": 30, "_lvl3Chance": 6})
write("config/playerstats.json", {"_initialCoins": 45, "_initialEnergy": 100, "_initialGems": 15,
                                  "_initialXp": 0})
write("config/buildings.json", {"Houses": houses})
write("config/camera.json", {
    "_minZoomScrollMultiplier": 0.04, "_maxZoomScrollMultiplier": 0.16,
    "_minZoom": 4, "_maxZoom": 8, "_minZoomPortrait": 5, "_maxZoomPortrait": 10,
    "_bounds": {"Center": [4.5, 5.5, 0], "Extents": [3.5, 4.5, 1]},
    "_zoomDelta": 0.5,
    # 8.6 shows all nine columns of a portrait 540 x 960 screen with a third of a cell to spare on
    # each side. The board's foot sits on the top edge of the item panel, so the panel never hides
    # the open rows; the top fog rows are reached by panning.
    "_initialCamreaPosition": [4.5, 2.0, -10],
    "_initialCamreaZoom": 8.6,
    "_focusTIme": 1,
    "_autoDragSpeed": 0.2,
    "_startAutoDragDistanceFromEdge": 40,
})
SENDER_ICONS = [("Pot", "Pot"), ("Grid", "IconBoard"), ("Gems", "IconGems"), ("Coins", "IconCoins"),
                ("Energy", "IconEnergy"), ("Storage", "IconStorage"), ("GoldChest", "ChestGold1"),
                ("WoodChest", "ChestWood1"), ("StoneChest", "ChestStone1"), ("EnergyChest", "ChestEnergy1"),
                ("JugChest", "Jug1"), ("SeedBagChest", "SeedsBag1"), ("XP", "IconXp")]
import animations; animations.write_all(globals())  # noqa: E402  animations.json, config/itemsanimations.json
write("config/gamemessages.json", {"_messageConfigs": [{"Sender": s, "Sprite": sp} for s, sp in SENDER_ICONS]})
write("config/audio.json", {"_musicSource": "sounds/theme.wav"})  # tools/sounds/generate.py makes it
__import__("bank_content").add(text, write)  # the bank's packs and the test store (bank_content.py)
write("sprites.json", {"Sprites": sprites})
write("levels/levels.json", {"Scenes": [{"SceneIndex": 2, "Name": "Farm", "Map": "farm.tmj",
                                         "_cloudLevelTiles": [f"Cloud{k}" for k in range(1, 6)]}]})
write("levels/farm.tmj", economy.with_places(tmj, height))
write("levels/tiles.tsj", tsj)
texts += __import__("story").generate(write)  # the task graph (tools/content/story.py)
write("texts/en.txt", "Keys\\En\n" + "".join(f"{k}\\{v}\n" for k, v in texts))

print(f"wrote {OUT}: {len(sprites)} sprites, {len(texts)} texts, {len(tiles)} tiles")
