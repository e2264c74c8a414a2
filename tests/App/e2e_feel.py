#!/usr/bin/env python3
"""End-to-end runs of how the game answers the player's moves: counters that count a reward up as
it lands, and the pictures of a merge's burst, a counter counting, the level-up's celebration, fog
lifting and a cell opening on a small phone. Like e2e.py (whose helpers it uses), one case per run:

    e2e_feel.py --game PATH --work DIR [--out docs/screenshots] CASE
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402
from e2e import COIN, board, expect, level_of  # noqa: E402

SMALL = (360, 640)
# The farm's coin of level 2, at the right of the second row.
COIN_CELL = (8, 1)


def play(run, name, lines, *extra):
    path = os.path.join(run.work, name)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    run.script(name, *extra, level=e2e.FARM, folder=run.work)


def case_counters(run):
    play(run, "counters.txt", [
        "wait 500",
        "tap %d %d" % COIN_CELL,
        "wait 600",
        "dump counters-before.json",
        "press panel.action",
        # The coin is in the air: counted by the player's record, not yet by the counter.
        "wait 250",
        "dump counters-flying.json",
        "wait 2000",
        "dump counters-landed.json",
    ])
    before = run.dump("counters-before.json")
    coin = board(before)[COIN_CELL]["CellItem"]
    expect(coin["Id"] == COIN and level_of(coin) == 2, "the farm has a coin of level 2 on %s" % (COIN_CELL,))
    shown = before["ui"]["hud"]["coins"]
    expect(shown == str(before["player"]["Coins"]), "the counter shows the coins: %s" % before["ui"]["hud"])

    flying = run.dump("counters-flying.json")
    gained = flying["player"]["Coins"]
    expect(gained > before["player"]["Coins"], "collecting counts the coin at once in the record")
    expect(flying["ui"]["hud"]["coins"] == shown,
           "the counter waits for the coin to land: shows %s, the record %d" % (flying["ui"]["hud"]["coins"], gained))

    landed = run.dump("counters-landed.json")
    expect(landed["ui"]["hud"]["coins"] == str(landed["player"]["Coins"]) == str(gained),
           "once landed the counter ends exactly on the record: %s" % landed["ui"]["hud"])


# The pictures, each at the moment it shows best.
SHOTS = ["merge-burst", "counter-tick", "level-up-celebration", "fog-reveal", "cell-unlock"]


def case_screenshots(run):
    size = "%dx%d" % SMALL
    play(run, "feel.txt", [
        "wait 500",
        # Two logs of level 2 beside each other take a third: a log of level 3 on (5, 2).
        "drag 6 1 5 2",
        "wait 100",
        "screenshot merge-burst.png",
        "wait 1500",
        "tap %d %d" % COIN_CELL,
        "wait 600",
        "press panel.action",
        "wait 620",
        "screenshot counter-tick.png",
        "wait 1500",
        "cheat xp 5",
        "wait 900",
        "screenshot level-up-celebration.png",
        "press levelup.button",
        "wait 800",
        "screenshot fog-reveal.png",
        "wait 4000",
        # A locked cell of the open board, bought.
        "cheat coins 500",
        "tap 4 4",
        "tap 4 4",
        "wait 120",
        "screenshot cell-unlock.png",
        "dump feel.json",
    ], "--size", size)
    dump = run.dump("feel.json")
    expect(not board(dump)[(4, 4)]["IsLocked"], "the locked cell was bought: %s" % board(dump)[(4, 4)])
    run.keep_pictures(SHOTS, SMALL)


CASES = e2e.cases(globals())


if __name__ == "__main__":
    sys.exit(e2e.run_main(CASES, "feel-"))
