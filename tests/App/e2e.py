#!/usr/bin/env python3
"""End-to-end runs of the real game: hearthly --headless runs a script on the playground level and
the dumps it writes are checked here. One case per run, so CTest reports each on its own:

    e2e.py --game PATH --work DIR CASE

The case "screenshots" also refreshes the interface's pictures in docs/screenshots with
--out docs/screenshots.
"""
import argparse
import glob
import json
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LEVEL = os.path.join(HERE, "levels", "playground.tmj")
SCRIPTS = os.path.join(HERE, "scripts")

LOG, STONE, COIN, CHEST_WOOD, STAR_XP, APPLE, LOCKED_MARKER, APPLE_TREE, APPLE_WORKSHOP = 0, 1, 3, 19, 22, 29, 54, 5, 55
ENERGY_BALL = 24
CHESTS = (17, 18, 19, 20, 21, 23)
CONTENT = os.path.join(os.path.dirname(os.path.dirname(HERE)), "content")
# The farm's own map given as a level: the farm without its story (tests of the board and the HUD).
FARM = os.path.join(CONTENT, "levels", "farm.tmj")
MERGABLE = "Hearthly.Merge.Mergable, GameModel"
WORKSHOP = "Hearthly.Merge.Workshop, GameModel"


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


class Run:
    def __init__(self, game, work, case, out=None):
        self.game = game
        self.out = out
        self.work = os.path.join(work, case)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)

    def game_run(self, *args, env=None):
        return subprocess.run([self.game, *args], cwd=self.work, capture_output=True, text=True, timeout=300,
                              env=env)

    def script(self, name, *extra, level=LEVEL, spawners=False, folder=SCRIPTS):
        where = ("--level", level) if level else ()
        # Seeds and stars would land on the cells these runs look at: off unless a case wants them.
        quiet = () if spawners else ("--no-spawners",)
        result = self.game_run("--headless", *where, *quiet, "--data-dir", os.path.join(self.work, "data"),
                               "--script", os.path.join(folder, name), *extra)
        if result.returncode != 0:
            raise Failure("hearthly exited with %d\nstdout:\n%s\nstderr:\n%s" %
                          (result.returncode, result.stdout, result.stderr))
        return result

    def content_copy(self, change):
        """A copy of the shipped content with change(config) applied to its files' JSON:
        change(name, data) returns the data to write back for config/<name>."""
        copy = os.path.join(self.work, "content")
        shutil.copytree(CONTENT, copy)
        config = os.path.join(copy, "config")
        for name in os.listdir(config):
            path = os.path.join(config, name)
            with open(path) as f:
                data = json.load(f)
            changed = change(name, data)
            if changed is not None:
                with open(path, "w") as f:
                    json.dump(changed, f)
        return copy

    def dump(self, name):
        with open(os.path.join(self.work, name)) as f:
            return json.load(f)

    def keep_pictures(self, names, size):
        """Each picture NAME.png the run wrote is a window of size (width, height); with --out it is
        copied there (docs/screenshots)."""
        for name in names:
            path = os.path.join(self.work, name + ".png")
            found = png_size(path)
            expect(found == tuple(size), "%s.png is the %d x %d window, found %d x %d" % (name, *size, *found))
            if self.out:
                os.makedirs(self.out, exist_ok=True)
                shutil.copyfile(path, os.path.join(self.out, name + ".png"))


def board(dump):
    """(column, row) -> cell object."""
    return {(c["Column"], c["Row"]): c for c in dump["grid"]}


def level_of(item):
    for attribute in item["Attributes"]:
        if attribute.get("$type") == MERGABLE:
            return attribute["Level"]
    return None


def items(dump, item_id=None, level=None):
    found = []
    for cell in dump["grid"]:
        item = cell.get("CellItem")
        if item is None or (item_id is not None and item["Id"] != item_id):
            continue
        if level is not None and level_of(item) != level:
            continue
        found.append(((cell["Column"], cell["Row"]), item))
    return found


def attribute(item, type_name):
    return next((a for a in item["Attributes"] if a.get("$type") == type_name), None)


def house(dump, name):
    return next(h for h in dump["houses"] if h["house"] == name)


def write_script(run, name, lines):
    """The script NAME in the run's folder, a line each; returns its path."""
    path = os.path.join(run.work, name)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def save_folder(run, data="data"):
    """The one folder a custom level saves in below the run's data folder."""
    folders = glob.glob(os.path.join(run.work, data, "custom-levels", "*"))
    expect(len(folders) == 1, "a custom level saves in one folder of its own: %s" % folders)
    return folders[0]


def install_again(run, again="again"):
    """A second install of the account that played in the run's data folder: a new data folder
    holding the device id and nothing else. Returns the device id."""
    import sqlite3
    store = glob.glob(os.path.join(save_folder(run), "prefs.sqlite"))[0]
    folder = os.path.join(run.work, again, "custom-levels", os.path.basename(save_folder(run)))
    os.makedirs(folder)
    with sqlite3.connect(store) as old, sqlite3.connect(os.path.join(folder, "prefs.sqlite")) as new:
        device = old.execute("SELECT value FROM entries WHERE key = 'deviceId'").fetchone()[0]
        new.execute("CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                    "WITHOUT ROWID")
        new.execute("INSERT INTO entries VALUES ('deviceId', 0, ?)", (device,))
    return device


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    expect(head[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG file" % path)
    return struct.unpack(">II", head[16:24])


# --- the cases ------------------------------------------------------------------------------------

def case_merge(run):
    run.script("merge.txt")
    dump = run.dump("merge.json")
    cells = board(dump)
    expect(items(dump, LOG, 1) == [], "no log of level 1 may be left: %s" % items(dump, LOG, 1))
    logs = items(dump, LOG)
    expect(len(logs) == 1, "three logs make one log, found %d" % len(logs))
    position, log = logs[0]
    expect(level_of(log) == 2, "the log is of the next level, found %s" % level_of(log))
    expect(position == (1, 0), "the new log stands where it was dropped, found it at %s" % (position,))
    for consumed in [(0, 0), (2, 0)]:
        expect(cells[consumed]["IsEmmpty"], "cell %s is emptied by the merge" % (consumed,))
    # The screenshot is the window: portrait, as wide as the window.
    width, height = png_size(os.path.join(run.work, "merge.png"))
    expect((width, height) == (540, 960), "the screenshot is the 540 x 960 window, found %d x %d" % (width, height))


def case_workshop(run):
    run.script("workshop.txt")
    early = run.dump("workshop-early.json")
    orchards = items(early, APPLE_WORKSHOP)
    expect(len(orchards) == 1, "three apple trees of the last level make one orchard, found %d" % len(orchards))
    expect(items(early, APPLE_TREE) == [], "the trees are consumed")
    workshop = attribute(orchards[0][1], WORKSHOP)
    expect(workshop is not None and workshop["State"] == 1, "the new orchard is producing: %s" % workshop)
    expect(items(early, APPLE) == [], "no apple before the production time is over")

    late = run.dump("workshop.json")
    apples = items(late, APPLE)
    expect(len(apples) == 2, "the orchard's first step gives two apples, found %d" % len(apples))
    before = board(early)
    for position, _ in apples:
        expect(before[position]["IsEmmpty"], "apple on %s landed on a cell that was free" % (position,))
    workshop = attribute(items(late, APPLE_WORKSHOP)[0][1], WORKSHOP)
    expect(workshop["_productionsCounter"] == 1 and workshop["State"] == 1,
           "the orchard goes on with its second step: %s" % workshop)
    expect(late["player"]["Energy"] < early["player"]["Energy"], "the step costs energy")


def case_chest(run):
    run.script("chest.txt")
    dump = run.dump("chest.json")
    cells = board(dump)
    expect(items(dump, CHEST_WOOD) == [], "the emptied chest leaves the board")
    expect(cells[(4, 5)]["IsEmmpty"], "the chest's cell is free again")
    # The level's own items stay where they were.
    for position in [(0, 0), (1, 0), (2, 0)]:
        item = cells[position].get("CellItem")
        expect(item is not None and item["Id"] == LOG, "the log on %s is untouched" % (position,))
    occupied_before = {(0, 0), (1, 0), (2, 0), (0, 2), (1, 2), (2, 2), (4, 5), (4, 0)}
    dropped = [(p, i) for p, i in items(dump) if p not in occupied_before]
    kinds = sorted(i["Id"] for _, i in dropped)
    expect(kinds.count(LOG) == 3 and kinds.count(STAR_XP) == 1 and kinds.count(COIN) <= 1,
           "the chest gives three logs, a star and maybe a coin, found kinds %s" % kinds)
    expect(all(not cells[p]["IsBusy"] for p, _ in dropped), "every dropped item has landed")


def case_unlock(run):
    run.script("unlock.txt")
    poor = run.dump("unlock-poor.json")
    cell = board(poor)[(4, 0)]
    expect(cell["IsLocked"] and cell["CellItem"]["Id"] == LOCKED_MARKER, "too few coins: the cell stays locked")
    expect(poor["player"]["Coins"] == 45, "no coins are taken, found %d" % poor["player"]["Coins"])

    rich = run.dump("unlock.json")
    cell = board(rich)[(4, 0)]
    expect(not cell["IsLocked"], "the bought cell is unlocked")
    item = cell.get("CellItem")
    expect(item is not None and item["Id"] == STONE and level_of(item) == 1,
           "the stone kept under the lock is put on the cell: %s" % item)
    expect(rich["player"]["Coins"] == 145 - 50, "the first cell costs 50 coins, left %d" % rich["player"]["Coins"])


def case_badpointers(run):
    run.script("badpointers.txt")
    before = run.dump("before.json")
    after = run.dump("after.json")
    expect(before["grid"] == after["grid"], "pointers outside the window or the board change nothing on it")
    expect(before["player"]["Coins"] == after["player"]["Coins"], "nor the coins")


def case_badline(run):
    result = run.game_run("--headless", "--level", LEVEL, "--script", os.path.join(SCRIPTS, "badline.txt"))
    expect(result.returncode == 2, "an unreadable line exits with 2, got %d" % result.returncode)
    expect("badline.txt:3:" in result.stderr and "tapp" in result.stderr,
           "the message names the line: %s" % result.stderr)


def case_brokencontent(run):
    content = os.path.join(run.work, "content")
    os.makedirs(os.path.join(content, "config"))
    with open(os.path.join(content, "config", "game.json"), "w") as f:
        f.write("{ not json")
    result = run.game_run("--headless", "--content", content, "--script", os.path.join(SCRIPTS, "merge.txt"))
    expect(result.returncode == 1, "a broken pack exits with 1, got %d" % result.returncode)
    expect("config/game.json" in result.stderr, "the checker's lines are on the console: %s" % result.stderr)
    expect(not os.path.exists(os.path.join(run.work, "merge.json")), "nothing runs")
    check = run.game_run("--check-content", content)
    expect(check.returncode == 1 and "config/game.json" in check.stdout, "--check-content reports it too")


def case_nodisplay(run):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    result = run.game_run("--data-dir", os.path.join(run.work, "data"), "--level", LEVEL, env=env)
    expect(result.returncode == 1, "without a display the game stops with 1, got %d" % result.returncode)
    expect("--headless" in result.stderr, "and points to the headless mode: %s" % result.stderr)


def case_shippedcontent(run):
    result = run.game_run("--check-content")
    expect(result.returncode == 0, "the shipped content has no problems:\n%s" % result.stdout)


# --- the interface ------------------------------------------------------------------------------

def case_coin(run):
    run.script("coin.txt", level=FARM)
    selected = run.dump("coin-selected.json")
    info = selected["ui"]["info"]
    expect(selected["ui"]["panel"] == "panel.info" and info["kind"] == "Collectable",
           "a tap on the coin opens its panel: %s" % selected["ui"])
    expect(info["caption"] == "Coin" and info["action"] == "Collect" and info["price"] == "", "the panel names the coin and its button: %s" % info)
    cell = board(selected)[(5, 0)]
    expect(cell["CellItem"]["Id"] == COIN and level_of(cell["CellItem"]) == 1, "the farm has a coin on (5, 0)")
    before = selected["player"]["Coins"]

    collected = run.dump("coin.json")
    expect(board(collected)[(5, 0)]["IsEmmpty"], "the collected coin leaves the board")
    coins = collected["player"]["Coins"]
    expect(coins > before, "collecting the coin raises the coins from %d, found %d" % (before, coins))
    expect(collected["ui"]["hud"]["coins"] == str(coins), "the counter shows it: %s" % collected["ui"]["hud"])
    expect(collected["ui"]["panel"] is None, "the panel closes with the coin gone")


def case_noenergy(run):
    def no_energy(name, data):
        if name == "playerstats.json":
            data["_initialEnergy"] = 0
            return data
        return None
    content = run.content_copy(no_energy)
    run.script("noenergy.txt", "--content", content)
    dump = run.dump("noenergy.json")
    ui = dump["ui"]
    expect(ui["panel"] == "panel.message", "the refusal is a message on screen: %s" % ui)
    expect(ui["message"] == {"caption": "Out of energy",
                             "text": "You need more energy. Energy refills over time, or collect energy from the board.",
                             "button": "Get energy", "sender": "Energy"},
           "the no-energy message, its button saying it opens the bank: %s" % ui["message"])
    orchard = items(dump, APPLE_WORKSHOP)
    expect(len(orchard) == 1 and items(dump, APPLE) == [], "the orchard stands and produced nothing")
    expect(ui["hud"]["energy"] == "0" and ui["hud"]["energyTimer"] is not None,
           "the energy counter shows 0 and its refill timer: %s" % ui["hud"])


def case_levelup(run):
    run.script("levelup.txt")
    opened = run.dump("levelup-open.json")
    ui = opened["ui"]
    expect(ui["window"] == "levelup" and ui["levelup"] == {"level": "1", "rewards": ["Coin2", "EnergyBall2"]},
           "the popup shows the new level and its rewards: %s" % ui)
    expect(ui["blocked"], "the first level-ups block the board until accepted")
    expect(opened["player"]["PlayerLevel"] == 0, "the level rises only when accepted")
    before = {p for p, _ in items(opened)}

    accepted = run.dump("levelup.json")
    expect(accepted["player"]["PlayerLevel"] == 1 and accepted["ui"]["window"] is None,
           "accepted: level 1, the popup closed: %s" % accepted["ui"])
    # The three level-rise chests land beside them (e2e_bank.py checks those).
    landed = sorted((i["Id"], level_of(i)) for p, i in items(accepted) if p not in before and i["Id"] not in CHESTS)
    expect(landed == [(COIN, 2), (COIN, 2), (ENERGY_BALL, 2)],
           "the rewards (two coins and an energy ball of level 2) land on free cells: %s" % landed)
    cells = board(accepted)
    expect(all(not cells[p]["IsBusy"] for p, _ in items(accepted)), "every reward has landed")


def case_badpress(run):
    result = run.game_run("--headless", "--level", LEVEL, "--data-dir", os.path.join(run.work, "data"),
                          "--script", os.path.join(SCRIPTS, "badpress.txt"))
    expect(result.returncode == 2, "an unknown button stops the run with 2, got %d" % result.returncode)
    expect("badpress.txt:3:" in result.stderr and "hud.nosuchbutton" in result.stderr,
           "the message names the line and the button: %s" % result.stderr)
    expect(not os.path.exists(os.path.join(run.work, "never.json")), "the lines after it do not run")


# The pictures of the interface in docs/screenshots: each script writes one of them on the farm.
SCREENSHOTS = ["hud", "info-panel", "game-message", "merge-chain", "level-up"]


def case_screenshots(run):
    for name in SCREENSHOTS:
        run.script("screenshot-%s.txt" % name, level=FARM)
        run.keep_pictures([name], (540, 960))


def cases(names):
    """A script's cases: its functions case_NAME among names (its globals()), by NAME."""
    return {name[5:]: f for name, f in names.items() if name.startswith("case_")}


CASES = cases(globals())


def run_main(cases, prefix="", arguments=None):
    """The command line of every end-to-end script: --game, --work, --out and one of its cases. Each
    case works in a folder of its own, named prefix + case. arguments(parser) adds a script's own
    options; a case finds them all in run.options."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--out", help="screenshots: copy the pictures into this folder (docs/screenshots)")
    if arguments:
        arguments(parser)
    parser.add_argument("case", choices=sorted(cases))
    args = parser.parse_args()
    try:
        out = os.path.abspath(args.out) if args.out else None
        run = Run(os.path.abspath(args.game), os.path.abspath(args.work), prefix + args.case, out)
        run.options = args
        cases[args.case](run)
    except Failure as failure:
        print("FAILED %s%s: %s" % (prefix, args.case, failure))
        return 1
    print("passed %s%s" % (prefix, args.case))
    return 0


def main():
    return run_main(CASES)


if __name__ == "__main__":
    sys.exit(main())
