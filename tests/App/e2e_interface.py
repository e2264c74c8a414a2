#!/usr/bin/env python3
"""End-to-end runs of the interface's windows and panels on the real game headless: Back over
stacked windows, the storage button's refusals, the advertisement's picture, the settings menu's
quit confirmation, the feeding's rewards panel. One case per run:

    e2e_interface.py --game PATH --work DIR CASE

The case "screenshots" also refreshes the windows' pictures in docs/screenshots (360 x 640) with --out.
"""
import json
import os
import sys

import e2e

from e2e import CONTENT, LEVEL, Failure, expect, items

HERE = os.path.dirname(os.path.abspath(__file__))
ECONOMY_LEVEL = os.path.join(HERE, "levels", "economy.tmj")
APPLE_WORKSHOP = 55


def play(run, name, lines, level=LEVEL, size=None):
    """Writes the script into the run's folder and plays it on the level."""
    path = os.path.join(run.work, name + ".txt")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    extra = ("--size", size) if size else ()
    result = run.game_run("--headless", "--level", level, "--no-spawners", *extra,
                          "--data-dir", os.path.join(run.work, "data-" + name), "--script", path)
    if result.returncode != 0:
        raise Failure("%s: hearthly exited with %d\nstdout:\n%s\nstderr:\n%s" %
                      (name, result.returncode, result.stdout, result.stderr))


def case_backstore(run):
    # The test store's dialog over the bank: Back answers the dialog first, then closes the bank.
    play(run, "back", ["press hud.gems", "wait 2000", "press bank.item.1.buy", "wait 300", "dump asked.json",
                       "key back", "wait 300", "dump first.json", "key back", "wait 300", "dump second.json"])
    asked = run.dump("asked.json")["ui"]
    expect(asked["store"] is not None and asked["bank"] is not None, "the dialog stands over the bank: %s" % asked)
    first = run.dump("first.json")
    expect(first["ui"]["store"] is None, "the first Back answers the dialog: %s" % first["ui"]["store"])
    expect(first["ui"]["bank"] is not None, "and leaves the bank open")
    expect(first["records"]["TestStoreJournal"] == [] and first["records"]["Bonuses_1.07"] == [],
           "as a Cancel: nothing owed, nothing granted: %s" % first["records"]["TestStoreJournal"])
    second = run.dump("second.json")
    expect(second["ui"]["bank"] is None and second["ui"]["window"] is None, "the second Back closes the bank")


def case_adcoin(run):
    # The coins market's advertisement shows a coin; Back skips it.
    play(run, "ad", ["press hud.coins", "wait 300", "dump bank.json", "press bank.item.0.ad", "wait 500",
                     "dump ad.json", "key back", "wait 300", "dump skipped.json"])
    # Each coin pack says what it is worth, besides its name.
    with open(os.path.join(CONTENT, "config", "values.json")) as f:
        coins = json.load(f)["_coinValues"]["Values"]
    with open(os.path.join(CONTENT, "config", "bank.json")) as f:
        packs = json.load(f)["CoinItems"]
    worth = [sum(coins[g["Level"] - 1] * g["Count"] for g in p["ExtraGifts"] if g["ItemId"] == "Coin") for p in packs]
    amounts = [i["amount"] for i in run.dump("bank.json")["ui"]["bank"]["items"]]
    expect([a.rsplit(": ", 1)[-1] for a in amounts] == [str(w) for w in worth],
           "coin packs show their amounts %s: %s" % (worth, amounts))
    ad = run.dump("ad.json")["ui"]
    expect(ad["ad"] is not None and ad["adPicture"] == "IconCoins", "a coin, not a gem: %s" % ad.get("adPicture"))
    skipped = run.dump("skipped.json")
    expect(skipped["ui"]["ad"] is None, "Back closes the advertisement")
    expect(skipped["records"]["AdsSystem"]["CoinsAdViewsCounter"] == 0 and skipped["records"]["Bonuses_1.07"] == [],
           "as a skip: nothing counted or granted")


def places(dump, item_id):
    return sorted(position for position, _ in items(dump, item_id))


def case_workshopstorage(run):
    # A log dropped on the storage button is stored; an orchard (three apple trees merged) is not.
    play(run, "hud", ["dump hud.json"])
    x, y = run.dump("hud.json")["ui"]["hud"]["storageScreen"]
    # The button hears the pointer enter on the first move over it.
    drop = lambda column, row: ["down %d %d" % (column, row), "move %d 3" % column, "move px %d %d" % (x, y),
                                "move px %d %d" % (x + 1, y + 1), "up px %d %d" % (x + 1, y + 1), "wait 1500"]
    # The log first: the orchard's item panel would cover the bottom row.
    play(run, "drop", drop(0, 0) + ["dump log.json", "drag 0 2 1 2", "wait 1000", "dump made.json"] +
         drop(1, 2) + ["dump dropped.json"])
    made = run.dump("made.json")
    expect(places(made, APPLE_WORKSHOP) == [(1, 2)], "the orchard stands on the board: %s" % places(made, APPLE_WORKSHOP))
    log = run.dump("log.json")
    expect(log["ui"]["hud"]["storage"] == "1/5", "a log goes to the storage: %s" % log["ui"]["hud"]["storage"])
    dropped = run.dump("dropped.json")
    expect(places(dropped, APPLE_WORKSHOP) == [(1, 2)], "the orchard stays where it was: %s" %
           places(dropped, APPLE_WORKSHOP))
    expect(dropped["records"]["Storehouse_1.07"] == log["records"]["Storehouse_1.07"], "nothing more is stored")
    expect(dropped["ui"]["hud"]["storage"] == "1/5", "the counter does not move")
    expect(dropped["ui"]["message"] is None, "and no message is shown")


def case_quit(run):
    # Home asks first: Stay, or Back, keeps the game running (Quit is tested in tests_App).
    play(run, "stay", ["press hud.settings", "wait 600", "press menu.home", "wait 300", "dump asked.json",
                       "press quit.no", "wait 300", "dump stayed.json", "press hud.settings", "wait 600",
                       "press menu.home", "wait 300", "key back", "wait 300", "dump back.json"])
    asked = run.dump("asked.json")["ui"]
    expect(asked["window"] == "settings.quit", "home asks before leaving: %s" % asked["window"])
    for name in ("stayed", "back"):
        ui = run.dump(name + ".json")["ui"]
        expect(ui["window"] is None, "%s: the question closes and the game goes on: %s" % (name, ui["window"]))


def case_feedrewards(run):
    # A hungry dog fed its bread: its rewards come up by themselves, with their pictures, and are paid.
    play(run, "feed", ["wait 300", "away 200", "wait 1500", "tap 1 0", "wait 400", "press character.feed",
                       "wait 600", "dump flying.json", "wait 1500", "dump offered.json", "press rewards.take",
                       "wait 3000", "dump paid.json"], level=ECONOMY_LEVEL)
    flying = run.dump("flying.json")["ui"]
    expect(flying["rewards"] is None, "not while the bread still flies: %s" % flying["rewards"])
    offered = run.dump("offered.json")["ui"]
    expect(offered["panel"] == "panel.rewards" and offered["rewards"]["feeding"],
           "the rewards panel comes up for the feeding: %s" % offered["rewards"])
    expect(len(offered["rewards"]["pictures"]) == 2 and all(offered["rewards"]["pictures"]),
           "one picture per reward of the bread: %s" % offered["rewards"]["pictures"])
    paid = run.dump("paid.json")
    dog = next(c for c in paid["characters"] if c["character"] == "Dog")
    expect(dog["rewardsTaken"] and paid["ui"]["panel"] is None, "taken, the panel goes down: %s" % dog)
    expect(len(items(paid, 3)) == 1 and len(items(paid, 22)) == 1, "a coin and a star land on the board")


def case_tasksupgrade(run):
    # During a house upgrade the tasks window shows it, not "No tasks right now".
    play(run, "upgrade", ["press hud.tasks", "wait 400", "dump idle.json", "press taskswindow.close", "wait 400",
                          "cheat house SheriffHouse 1", "cheat upgrade SheriffHouse 600", "wait 300",
                          "press hud.tasks", "wait 1100", "dump upgrading.json", "screenshot tasks-upgrade.png"],
         size="360x640")
    idle = run.dump("idle.json")["ui"]["taskswindow"]
    expect(idle["upgrade"] is None and idle["empty"], "with nothing to do the window says so: %s" % idle)
    upgrading = run.dump("upgrading.json")["ui"]["taskswindow"]
    expect(upgrading["upgrade"] is not None and not upgrading["empty"],
           "the upgrade stands in the window instead: %s" % upgrading)
    expect(upgrading["upgrade"]["time"].startswith("00:09:"), "with its time left: %s" % upgrading["upgrade"])
    run.keep_pictures(["tasks-upgrade"], (360, 640))


def case_recipes(run):
    # The recipes window names its dishes and shows that its long list goes on below.
    play(run, "recipes", ["press hud.pot", "wait 600", "dump open.json"], level=ECONOMY_LEVEL)
    ui = run.dump("open.json")["ui"]
    expect(ui["recipes"] and all(r["name"] for r in ui["recipes"]), "every dish is named: %s" %
           [(r["result"], r["name"]) for r in ui["recipes"]])
    expect(len(ui["recipes"]) > 4 and ui["recipesMoreBelow"], "a long list shows its sign of more below")


SIZE = "360x640"
SCREENSHOTS = [
    ("settings-menu", LEVEL, ["press hud.settings", "wait 700", "screenshot settings-menu.png"]),
    ("quit-dialog", LEVEL, ["press hud.settings", "wait 700", "press menu.home", "wait 500",
                            "screenshot quit-dialog.png"]),
    ("feeding-rewards", ECONOMY_LEVEL, ["wait 300", "away 200", "wait 1500", "tap 1 0", "wait 400",
                                        "press character.feed", "wait 3000", "screenshot feeding-rewards.png"]),
    ("recipes-names", ECONOMY_LEVEL, ["press hud.pot", "wait 600", "screenshot recipes-names.png"]),
    ("advertisement-coins", LEVEL, ["press hud.coins", "press bank.item.0.ad", "wait 600",
                                    "screenshot advertisement-coins.png"]),
]


def case_screenshots(run):
    for name, level, lines in SCREENSHOTS:
        play(run, name, lines, level=level, size=SIZE)
        run.keep_pictures([name], (360, 640))


CASES = e2e.cases(globals())


if __name__ == "__main__":
    sys.exit(e2e.run_main(CASES, "interface-"))
