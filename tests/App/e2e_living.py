#!/usr/bin/env python3
"""End-to-end runs of the living board: animated views, flying seeds and stars. Like e2e.py (whose
helpers it uses), one case per run:

    e2e_living.py --game PATH --work DIR CASE

The boards are small Tiled maps written by the case itself, so each shows exactly what it checks.
Seeds and stars move on the virtual clock and every headless run repeats exactly, so a case finds a
seed's screen position in one run's dump and taps it there in the next run of the same script.
The case "screenshots" refreshes the living board's pictures with --out docs/screenshots.
"""
import copy
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402
from e2e import Failure, Run, board, expect, items, level_of  # noqa: E402

FLYING_SEED, FLYING_STAR, CHEST_WOOD = 32, 33, 19
PLANTS = {5: "AppleTree", 6: "CornPlant", 7: "WheatPlant"}
CHEST = "Hearthly.Merge.Chest, GameModel"
WIDTH, HEIGHT = 540, 960
TEXTS = os.path.join(e2e.CONTENT, "texts", "en.txt")


def text(key):
    with open(TEXTS, encoding="utf-8") as f:
        for line in f:
            k, _, v = line.rstrip("\n").partition("\\")
            if k == key:
                return v
    raise Failure("no text for %s" % key)


def write_level(path, columns, rows, placed):
    """A board of columns x rows open cells; placed maps (column, row) to the sprite of the item
    standing there (rows from the bottom, as the game counts them)."""
    with open(e2e.LEVEL) as f:
        tmj = json.load(f)
    sprites = ["Ground", "GroundDark"] + sorted(set(placed.values()))
    tmj["width"], tmj["height"] = columns, rows
    tileset = tmj["tilesets"][0]
    tileset["tiles"] = [{"id": i, "properties": [{"name": "sprite", "type": "string", "value": s}]}
                        for i, s in enumerate(sprites)]
    tileset["tilecount"] = len(sprites)
    gid = {s: i + 1 for i, s in enumerate(sprites)}
    level, interactive, empty = [], [], []
    for line in range(rows):
        row = rows - 1 - line  # Tiled writes the top row first
        for column in range(columns):
            level.append(1 + (column + row) % 2)
            interactive.append(gid[placed[(column, row)]] if (column, row) in placed else 0)
            empty.append(0)
    layers = []
    for layer in tmj["layers"]:
        layer = copy.deepcopy(layer)
        layer["width"], layer["height"] = columns, rows
        layer["data"] = {"level": level, "interactive": interactive}.get(layer["name"], list(empty))
        layers.append(layer)
    tmj["layers"] = layers
    with open(path, "w") as f:
        json.dump(tmj, f)
    return path


class Living:
    """A case's runs: its level, its content and its scripts, all in the case's folder."""

    def __init__(self, run, level=None, change=None):
        self.run = run
        self.level = level
        self.content = run.content_copy(change) if change else None
        self.count = 0

    def play(self, lines, spawners=True):
        self.count += 1
        name = "run%d.txt" % self.count
        with open(os.path.join(self.run.work, name), "w") as f:
            f.write("\n".join(lines) + "\n")
        extra = ("--content", self.content) if self.content else ()
        # A fresh data folder each run: every run starts the same game.
        shutil.rmtree(os.path.join(self.run.work, "data"), ignore_errors=True)
        self.run.script(name, *extra, level=self.level, spawners=spawners, folder=self.run.work)

    def dump(self, name):
        return self.run.dump(name)


def view_at(dump, position):
    return next((v for v in dump["views"] if (v["Column"], v["Row"]) == position), None)


def free_cells(dump):
    level = dump["player"]["PlayerLevel"]
    return [(c["Column"], c["Row"]) for c in dump["grid"]
            if c["IsEmmpty"] and not c["IsBusy"] and c.get("OpenLevel", 0) <= level]


def nearest_free(dump, cell):
    """The game's search: the smallest squared distance, the first such cell in board order."""
    best = None
    for position in free_cells(dump):
        distance = (position[0] - cell[0]) ** 2 + (position[1] - cell[1]) ** 2
        if best is None or distance < best[0]:
            best = (distance, position)
    return best[1] if best else None


def catchable_seed(dump, avoid=()):
    """A seed out of the interface's way (below the HUD, above the bottom buttons), not over an item
    whose panel a tap would open."""
    cells = board(dump)
    for seed in dump["seeds"]:
        under = (seed["Column"], seed["Row"])
        over_item = under in cells and not cells[under]["IsEmmpty"]
        if not seed["Caught"] and 160 < seed["Y"] < 700 and 40 < seed["X"] < WIDTH - 40 and not over_item \
                and under not in avoid:
            return seed
    return None


def find_seed(living, prefix, pick, tag, looks=30, step=100):
    """Runs prefix and then looks at the board every step ms; returns the lines that reach the first
    look with a seed pick accepts, that seed and that look's dump."""
    lines = list(prefix)
    for k in range(looks):
        lines += ["wait %d" % step, "dump %s-%d.json" % (tag, k)]
    living.play(lines)
    for k in range(looks):
        look = living.dump("%s-%d.json" % (tag, k))
        seed = pick(look)
        if seed is not None:
            return list(prefix) + ["wait %d" % step] * (k + 1), seed, look
    raise Failure("no seed in reach in %d looks" % looks)


def seeds_content(name, data):
    if name == "flyingseeds.json":
        # Many seeds, often, falling at two cells a second: always a few in view.
        return {"_minInSet": 12, "_maxInSet": 12, "_minDelay": 2, "_maxDelay": 2, "_seedSpeed": 2}
    if name == "flyingstars.json":
        # Stars far apart: the first comes after a second; the next not within these runs.
        data.update({"_minDelay": 600, "_maxDelay": 600})
        return data
    return None


# --- the cases ------------------------------------------------------------------------------------

def case_chestopen(run):
    # A chest with one free cell beside it: it drops one unit and stays on the board, open.
    placed = {(c, r): "Stone1" for c in range(3) for r in range(2)}
    placed[(0, 0)] = "ChestWood1"
    del placed[(2, 1)]
    living = Living(run, write_level(os.path.join(run.work, "chest.tmj"), 3, 2, placed))
    living.play(["wait 1000", "dump shut.json", "tap 0 0", "tap 0 0", "wait 100", "dump open.json",
                 "wait 1500", "dump opened.json"], spawners=False)
    shut = view_at(living.dump("shut.json"), (0, 0))
    expect(shut and shut["Kind"] == "Chest" and shut["Clip"] == "Level1" and not shut["Playing"],
           "a shut chest has played its level's clip and holds: %s" % shut)
    opened_now = living.dump("open.json")
    chest = board(opened_now)[(0, 0)]["CellItem"]
    expect(chest["Id"] == CHEST_WOOD and e2e.attribute(chest, CHEST)["IsOpened"], "the chest stays, open: %s" % chest)
    view = view_at(opened_now, (0, 0))
    expect(view["Clip"] == "ChestOpen" and not view["Loop"] and view["Playing"],
           "opened live, the chest plays its opening: %s" % view)
    # The press hid the chest's view and the release shows it again, as after a reload: the opening
    # plays and its opened clip then loops.
    later = view_at(living.dump("opened.json"), (0, 0))
    expect(later["Clip"] == "ChestOpened" and later["Playing"], "then its opened clip: %s" % later)


def case_obstaclestep(run):
    placed = {(0, 0): "ObstacleStone2"}
    living = Living(run, write_level(os.path.join(run.work, "obstacle.tmj"), 3, 3, placed))
    living.play(["wait 1000", "dump before.json", "tap 0 0", "tap 0 0", "wait 50", "dump step.json",
                 "wait 1000", "dump after.json"], spawners=False)
    before = view_at(living.dump("before.json"), (0, 0))
    expect(before["Kind"] == "Obstacles" and before["Clip"] == "ObstacleHit" and not before["Playing"],
           "the obstacle rests: %s" % before)
    step = living.dump("step.json")
    destroyable = board(step)[(0, 0)]["CellItem"]["Attributes"][0]
    expect(destroyable["CurrentDestroyStep"] == 1, "the tap took one step: %s" % destroyable)
    view = view_at(step, (0, 0))
    expect(view["Clip"] == "ObstacleHit" and view["Playing"] and not view["Loop"],
           "the step plays the obstacle's clip: %s" % view)
    after = view_at(living.dump("after.json"), (0, 0))
    expect(not after["Playing"], "and then holds: %s" % after)


def case_seeds(run):
    # An empty 5 x 6 board (the whole view): caught seeds land where they were caught, or next to it.
    living = Living(run, write_level(os.path.join(run.work, "seeds.tmj"), 5, 6, {}), seeds_content)
    lines, landed = ["cheat seeds 1", "wait 2000"], []
    for n in range(3):
        lines, seed, look = find_seed(living, lines, lambda d: catchable_seed(d, avoid=landed), "look%d" % n)
        target = nearest_free(look, (seed["Column"], seed["Row"]))
        lines += ["tap px %.3f %.3f" % (seed["X"], seed["Y"]), "wait 1200"]
        living.play(lines + ["dump caught%d.json" % n])
        caught = living.dump("caught%d.json" % n)
        cell = board(caught)[target]
        item = cell.get("CellItem")
        expect(item is not None and item["Id"] == FLYING_SEED and level_of(item) == 1 and not cell["IsBusy"],
               "the seed caught over %s lands on the nearest free cell %s: %s" %
               ((seed["Column"], seed["Row"]), target, cell))
        landed.append(target)
    seeds = [p for p, _ in items(living.dump("caught2.json"), FLYING_SEED)]
    expect(sorted(seeds) == sorted(landed), "three seeds on the board: %s" % seeds)

    # Bring them together: the first next to the second, then the third onto the second.
    first, second, third = landed
    done = living.dump("caught2.json")
    free = set(free_cells(done))
    beside = next((c for c in [(second[0] + 1, second[1]), (second[0] - 1, second[1]), (second[0], second[1] + 1),
                               (second[0], second[1] - 1)] if c in free or c == first), None)
    expect(beside is not None, "a free cell beside %s" % (second,))
    moves = [] if beside == first else ["drag %d %d %d %d" % (first + beside), "wait 300"]
    moves += ["drag %d %d %d %d" % (third + second), "wait 500", "dump merged.json"]
    living.play(lines + moves)
    merged = living.dump("merged.json")
    expect(items(merged, FLYING_SEED) == [], "the three seeds are used: %s" % items(merged, FLYING_SEED))
    plant = board(merged)[second].get("CellItem")
    expect(plant is not None and plant["Id"] in PLANTS and level_of(plant) == 1,
           "three seeds make a plant of level 1 where they met: %s" % plant)


def case_star(run):
    def stars(name, data):
        if name == "flyingstars.json":
            # Level 2 or more always, never 3: every star is of level 2.
            return {"_minDelay": 600, "_maxDelay": 600, "_speed": 8, "_lvl1Chance": 100, "_lvl2Chance": 100,
                    "_lvl3Chance": 0}
        return None
    placed = {(0, 0): "Stone1", (0, 1): "Stone1"}
    living = Living(run, write_level(os.path.join(run.work, "star.tmj"), 3, 3, placed), stars)
    living.play(["wait 500", "dump start.json", "wait 900", "dump flying.json", "wait 2000", "dump landed.json"])
    first = free_cells(living.dump("start.json"))[0]
    flying = living.dump("flying.json")
    expect(len(flying["stars"]) == 1 and (flying["stars"][0]["Column"], flying["stars"][0]["Row"]) == first,
           "a star flies to the first free cell %s: %s" % (first, flying["stars"]))
    expect(board(flying)[first]["IsBusy"], "its cell is reserved while it flies")
    landed = living.dump("landed.json")
    star = board(landed)[first].get("CellItem")
    expect(star is not None and star["Id"] == FLYING_STAR and level_of(star) == 2,
           "the star lands there with the level its chances allow: %s" % star)
    expect(landed["stars"] == [] and not board(landed)[first]["IsBusy"], "and nothing is left in the air")
    view = view_at(landed, first)
    expect(view["Kind"] == "Asteroid" and view["Clip"] == "Level2", "its view plays its level: %s" % view)


def case_fullboard(run):
    # A 3 x 3 board fills the width of the view and leaves room above it: a seed touched there lands
    # on no item, so the tap opens no item panel over the message.
    placed = {(c, r): "Stone1" for c in range(3) for r in range(3)}
    living = Living(run, write_level(os.path.join(run.work, "full.tmj"), 3, 3, placed), seeds_content)

    def above_the_board(look):
        return next((s for s in look["seeds"] if (s["Row"] >= 3 or s["Row"] < 0) and 100 < s["Y"] < 860
                     and 40 < s["X"] < 420), None)
    lines, seed, _ = find_seed(living, ["cheat seeds 1", "wait 1000"], above_the_board, "look", looks=60)
    living.play(lines + ["tap px %.3f %.3f" % (seed["X"], seed["Y"]), "wait 200", "dump refused.json"])
    refused = living.dump("refused.json")
    message = refused["ui"]["message"]
    expect(refused["ui"]["panel"] == "panel.message" and message is not None
           and message["caption"] == text("Game Messages/GameMessage_NoFreeCells_Caption")
           and message["text"] == text("Game Messages/GameMessage_NoFreeCells_Text")
           and message["sender"] == "Storage", "a catch on a full board is refused with the message: %s" % message)
    expect(not any(s["Caught"] for s in refused["seeds"]), "no seed is caught: %s" % refused["seeds"])
    expect(refused["stars"] == [] and items(refused, FLYING_STAR) == [], "no star comes to a full board")
    expect(not any(c["IsBusy"] for c in refused["grid"]), "no cell is reserved")
    expect(items(refused, FLYING_SEED) == [], "no seed on the board")


SHOTS = ["chest-opening", "seed-wave", "star-landing"]


def case_potcook(run):
    # The economy's board: a pot and three wheat; the recipes window starts the bread cooking.
    level = os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels", "economy.tmj")
    living = Living(run, level)
    living.play(["wait 300", "dump idle.json", "press hud.pot", "wait 400", "press recipes.cook", "wait 2500",
                 "dump cooking.json"], spawners=False)
    pot_id = 37
    cooking = living.dump("cooking.json")
    pots = [pos for pos, cell in board(cooking).items() if cell.get("CellItem", {}).get("Id") == pot_id]
    expect(len(pots) == 1, "one pot on the board: %s" % pots)
    view = view_at(cooking, pots[0])
    expect(view and view["Clip"] == "PotCook" and view["Loop"] and view["Playing"],
           "the cooking pot's view loops its cooking clip: %s" % view)
    idle = view_at(living.dump("idle.json"), pots[0])
    expect(idle and idle["Clip"] != "PotCook", "before the cooking it does not: %s" % idle)


def case_screenshots(run):
    """The living board on the shipped farm: a chest opening, a wave of seeds and a star landing."""
    def living_farm(name, data):
        if name == "flyingseeds.json":
            return {"_minInSet": 8, "_maxInSet": 8, "_minDelay": 4, "_maxDelay": 4, "_seedSpeed": 2}
        if name == "flyingstars.json":
            data.update({"_minDelay": 600, "_maxDelay": 600, "_speed": 4})
            return data
        return None
    # A big chest beside one free cell, caught in the middle of its opening.
    placed = {(c, r): "Stone1" for c in range(3) for r in range(2)}
    placed[(1, 0)] = "ChestWood1"
    del placed[(2, 1)]
    chest = Living(run, write_level(os.path.join(run.work, "chest.tmj"), 3, 2, placed))
    chest.play(["wait 300", "tap 1 0", "tap 1 0", "wait 420", "screenshot chest-opening.png"], spawners=False)
    living = Living(run, None, living_farm)
    living.play(["wait 2400", "screenshot star-landing.png"])
    living.play(["cheat seeds 1", "wait 4500", "screenshot seed-wave.png"])
    run.keep_pictures(SHOTS, (WIDTH, HEIGHT))


CASES = e2e.cases(globals())


if __name__ == "__main__":
    sys.exit(e2e.run_main(CASES, "living-"))
