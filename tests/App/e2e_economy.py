#!/usr/bin/env python3
"""End-to-end runs of the farm economy: houses and their baskets, the pot and the recipes, the hungry
characters, time away, and a full board refusing each of them. One case per run:

    e2e_economy.py --game PATH --work DIR CASE

The case "screenshots" also refreshes the economy's pictures in docs/screenshots with
--out docs/screenshots.
"""
import os
import sys

import e2e

from e2e import Failure, Run, expect, items, board, house

HERE = os.path.dirname(os.path.abspath(__file__))
LEVEL = os.path.join(HERE, "levels", "economy.tmj")
FULL_LEVEL = os.path.join(HERE, "levels", "economy-full.tmj")
SCRIPTS = os.path.join(HERE, "scripts")

COIN, STAR_XP, WHEAT, POT, BREAD, FISH = 3, 22, 31, 37, 38, 51
NO_FREE_CELLS = "No free space"


def play(run, name, text, level=LEVEL):
    """Writes the script into the run's folder and plays it on the level."""
    path = os.path.join(run.work, name + ".txt")
    with open(path, "w") as f:
        f.write(text)
    where = ("--level", level) if level else ()
    result = run.game_run("--headless", *where, "--data-dir", os.path.join(run.work, "data-" + name),
                          "--script", path)
    if result.returncode != 0:
        raise Failure("%s: hearthly exited with %d\nstdout:\n%s\nstderr:\n%s" %
                      (name, result.returncode, result.stdout, result.stderr))


def character(dump, name):
    return next(c for c in dump["characters"] if c["character"] == name)


def record_house(dump, index):
    """The house's model as the Buildings_1.07 record holds it (SheriffHouse, Storage, FishFarm,
    CowFarm, ChickenCoop)."""
    return dump["records"]["Buildings_1.07"][index]


def baskets(dump, name):
    return house(dump, name)["baskets"]


def places(run, level=LEVEL):
    """Screen points of every house and basket display on the level (the layout does not move)."""
    play(run, "places", "wait 300\ndump places.json\n", level)
    dump = run.dump("places.json")
    return ({h["house"]: h["view"]["screen"] for h in dump["houses"] if h["view"]},
            {h["house"]: h["basket"]["screen"] for h in dump["houses"] if h["basket"]})


def px(point):
    return "px %.1f %.1f" % (point[0], point[1])


def message(dump):
    return dump["ui"]["message"]


# --- the cases ------------------------------------------------------------------------------------

def case_upgrade(run):
    play(run, "upgrade", """wait 300
cheat house ChickenCoop 0
cheat upgrade ChickenCoop 10
wait 5000
dump during.json
wait 6000
dump built.json
wait 3000
dump filling.json
""")
    during = run.dump("during.json")
    coop = house(during, "ChickenCoop")
    expect(coop["upgrading"] and coop["level"] == 0, "the upgrade runs: %s" % coop)
    expect(4 <= coop["remaining"] <= 6, "five seconds in, about five remain: %s" % coop["remaining"])
    expect(coop["view"]["figure"] == "site" and coop["view"]["timer"] is not None,
           "the building site shows the countdown: %s" % coop["view"])
    expect(not coop["basket"]["shown"], "no basket display while it is built")

    built = run.dump("built.json")
    coop = house(built, "ChickenCoop")
    expect(not coop["upgrading"] and coop["level"] == 1 and coop["grade"] == 1,
           "the upgrade finishes after its time at the next level: %s" % coop)
    expect(coop["view"]["figure"] == "grade1" and coop["view"]["resident"], "the built house with its resident")
    expect(coop["basket"]["shown"] and coop["basket"]["crossed"] == [False, True, True],
           "grade 1 has one basket: %s" % coop["basket"])
    filling = run.dump("filling.json")
    first, later = baskets(built, "ChickenCoop")[0], baskets(filling, "ChickenCoop")[0]
    expect(later >= first + 2, "the basket fills second by second: %s then %s" % (first, later))
    expect(record_house(filling, 4)["CurrentLevel"] == 1, "the record holds the new level")


def case_basket(run):
    views, basket_points = places(run)
    play(run, "basket", """wait 300
cheat house FishFarm 1
wait 200
away 3600
dump full.json
tap %s
wait 1500
dump collected.json
""" % px(basket_points["FishFarm"]))
    full = run.dump("full.json")
    fish_farm = house(full, "FishFarm")
    time = fish_farm["basketTime"]
    expect(fish_farm["baskets"][0] == time, "an hour away fills the grade's one basket exactly: %s" % fish_farm)
    expect(fish_farm["basket"]["text"] == "Ready!", "a full grade reads Ready: %s" % fish_farm["basket"])
    collected = run.dump("collected.json")
    fish = items(collected, FISH)
    expect(len(fish) == 1, "the collected basket puts one fish on the board, found %d" % len(fish))
    expect(not board(collected)[fish[0][0]]["IsBusy"], "the fish has landed")
    expect(baskets(collected, "FishFarm")[0] < time, "the basket is empty again: %s" % baskets(collected, "FishFarm"))


def case_away(run):
    play(run, "away", """wait 300
cheat house ChickenCoop 13
wait 100
away 70
dump away70.json
away 3600
dump away3600.json
""")
    first = run.dump("away70.json")
    coop = house(first, "ChickenCoop")
    time = coop["basketTime"]
    b1, b2, b3 = coop["baskets"]
    expect(coop["grade"] == 3 and time > 0, "grade 3 with its basket time: %s" % coop)
    # Carried over: the first basket takes what it needs, only the rest goes to the second.
    expect(b1 == time, "70 s away fill the first basket: %s" % coop["baskets"])
    expect(b2 <= 70 - time + 3, "the second gets only the remainder: %s" % coop["baskets"])
    expect(b3 == 0, "the third gets nothing: %s" % coop["baskets"])
    late = run.dump("away3600.json")
    b1, b2, b3 = baskets(late, "ChickenCoop")
    expect(b1 == time and b2 == time and b3 >= time, "an hour away fills all three: %s" % [b1, b2, b3])


def case_awaytimers(run):
    play(run, "awaytimers", """wait 300
cheat house CowFarm 0
cheat upgrade CowFarm 100
press hud.pot
wait 400
press recipes.cook
wait 500
away 30
wait 1200
dump away30.json
away 3600
wait 2500
dump away3600.json
""")
    early = run.dump("away30.json")
    pot = early["records"]["Pots_1.07"][0]
    expect(pot["IsCooking"] and 26 <= pot["RemainUpgradeTime"] <= 29,
           "half a minute away comes off the cooking: %s" % pot["RemainUpgradeTime"])
    cow = house(early, "CowFarm")
    expect(cow["upgrading"] and 66 <= cow["remaining"] <= 69, "and off the upgrade: %s" % cow["remaining"])
    late = run.dump("away3600.json")
    expect(items(late, POT) == [] and board(late)[(0, 1)]["CellItem"]["Id"] == BREAD,
           "an hour away: the dish is done")
    cow = house(late, "CowFarm")
    expect(not cow["upgrading"] and cow["level"] == 1, "and the upgrade finished: %s" % cow)


def case_cook(run):
    play(run, "cook", """wait 300
press hud.pot
wait 400
dump open.json
press recipes.cook
wait 2500
dump cooking.json
press hud.pot
wait 400
press recipes.cook
wait 300
dump second.json
press message.button
wait 400
dump remedy.json
wait 56100
dump almost.json
wait 2500
dump cooked.json
""")
    opened = run.dump("open.json")
    expect(opened["ui"]["window"] == "window.recipes", "the pot button opens the recipes window: %s" % opened["ui"]["window"])
    first = opened["ui"]["recipes"][0]
    expect(first["result"] == "Bread" and first["ready"] and first["counts"] == ["3/3"],
           "the ready recipe comes first: %s" % first)
    cooking = run.dump("cooking.json")
    pots = items(cooking, POT)
    expect(len(pots) == 1, "one pot on the board, found %d" % len(pots))
    pot_cell = pots[0][0]
    expect(len(items(cooking, WHEAT)) == 3, "three wheat went into the pot, three are left")
    record = cooking["records"]["Pots_1.07"]
    expect(len(record) == 1 and record[0]["IsCooking"], "the pots record holds the cooking pot: %s" % record)
    second = run.dump("second.json")
    expect(message(second) is not None and message(second)["sender"] == "Pot",
           "a second pot is refused with its message: %s" % message(second))
    expect(len(items(second, POT)) == 1 and len(items(second, WHEAT)) == 3, "and changes nothing")
    remedy = run.dump("remedy.json")
    expect(remedy["ui"]["panel"] == "panel.cook", "the pot message's button selects the pot: %s" % remedy["ui"]["panel"])
    almost = run.dump("almost.json")
    expect(len(items(almost, POT)) == 1, "before the cook time and one second the pot still cooks")
    cooked = run.dump("cooked.json")
    cell = board(cooked)[pot_cell]
    expect(cell.get("CellItem") is not None and cell["CellItem"]["Id"] == BREAD,
           "the bread stands where the pot stood: %s" % cell.get("CellItem"))
    expect(items(cooked, POT) == [] and cooked["records"]["Pots_1.07"] == [], "the pot is gone")


def case_speedup(run):
    play(run, "speedup", """wait 300
press hud.pot
wait 400
press recipes.cook
wait 2500
dump cooking.json
tap 0 1
wait 1200
dump panel.json
press cook.speedup
wait 1500
dump done.json
""")
    cooking = run.dump("cooking.json")
    pots = items(cooking, POT)
    expect(len(pots) == 1 and pots[0][0] == (0, 1), "the pot stands on the first wheat's cell: %s" % pots)
    panel = run.dump("panel.json")
    cook = panel["ui"]["cook"]
    expect(panel["ui"]["panel"] == "panel.cook" and cook is not None, "tapping the pot opens the cook panel: %s" % panel["ui"])
    expect(cook["speedup"] == "1" and cook["cook"] is None and cook["counts"][0] == "3",
           "while it cooks: three wheat, the speed-up for one gem: %s" % cook)
    expect(cook["timer"].startswith("00:5"), "and the countdown: %s" % cook["timer"])
    done = run.dump("done.json")
    expect(items(done, POT) == [] and board(done)[(0, 1)]["CellItem"]["Id"] == BREAD, "the speed-up makes the bread at once")
    expect(len(items(done, BREAD)) == 3, "one bread, never two: %d" % len(items(done, BREAD)))
    expect(done["player"]["Gems"] == cooking["player"]["Gems"] - 1, "for one gem")


def case_feed(run):
    play(run, "feed", """wait 300
away 200
wait 1500
dump hungry.json
tap 1 0
wait 400
dump panel.json
press character.feed
wait 2500
dump fed.json
press rewards.take
wait 3000
dump rewarded.json
""")
    hungry = run.dump("hungry.json")
    dog = character(hungry, "Dog")
    expect(dog["hungry"] and dog["dish"] == "Bread", "the dog asks for the bread it has seen: %s" % dog)
    expect(dog["bubble"] is not None, "its bubble shows the dish")
    expect(not character(hungry, "Sheriff")["hungry"], "the sheriff's time has not come yet")
    panel = run.dump("panel.json")
    expect(panel["ui"]["panel"] == "panel.character" and panel["ui"]["character"]["feed"] is True,
           "the character panel offers feeding: %s" % panel["ui"]["character"])
    expect(panel["ui"]["character"]["dishes"] == "1/1", "with the dish at hand")
    fed = run.dump("fed.json")
    dog = character(fed, "Dog")
    expect(not dog["hungry"] and not dog["rewardsTaken"], "fed, its rewards wait: %s" % dog)
    expect(len(items(fed, BREAD)) == 1, "one bread flew to the dog")
    expect(fed["ui"]["panel"] == "panel.rewards" and fed["ui"]["rewards"]["feeding"],
           "the feeding's rewards come up by themselves: %s" % fed["ui"].get("rewards"))
    expect(fed["ui"]["rewards"]["pictures"] != [], "showing each reward: %s" % fed["ui"]["rewards"])
    rewarded = run.dump("rewarded.json")
    expect(character(rewarded, "Dog")["rewardsTaken"], "the rewards are taken")
    coins = [i for _, i in items(rewarded, COIN)]
    stars = [i for _, i in items(rewarded, STAR_XP)]
    expect(len(coins) == 1 and len(stars) == 1, "the bread's rewards land: %d coins, %d stars" % (len(coins), len(stars)))
    record = rewarded["records"]["FeedingSystem"]
    expect(len(record) == 5, "the feeding record lists the five characters")


def case_fullboard(run):
    views, basket_points = places(run, FULL_LEVEL)
    play(run, "full", """wait 300
cheat house FishFarm 1
away 3600
wait 500
dump before.json
tap %s
wait 400
dump basket.json
tap %s
wait 400
press house.collect
wait 400
dump house.json
tap 1 0
wait 400
press character.feed
wait 2500
press rewards.take
wait 400
dump rewards.json
""" % (px(basket_points["FishFarm"]), px(views["FishFarm"])), FULL_LEVEL)
    before = run.dump("before.json")
    expect(sum(1 for c in before["grid"] if c["IsEmmpty"]) == 0, "the board is full")
    for name in ("basket", "house"):
        dump = run.dump(name + ".json")
        expect(message(dump) is not None and message(dump)["caption"] == NO_FREE_CELLS and message(dump)["sender"] == "Grid",
               "%s: the full board refuses with its message: %s" % (name, message(dump)))
        expect(items(dump, FISH) == [], "%s: no fish comes" % name)
        expect(baskets(dump, "FishFarm") == baskets(before, "FishFarm"), "%s: the basket stays full" % name)
    rewards = run.dump("rewards.json")
    expect(message(rewards) is not None and message(rewards)["caption"] == NO_FREE_CELLS,
           "the rewards do not fit: %s" % message(rewards))
    expect(not character(rewards, "Dog")["rewardsTaken"], "the rewards keep waiting")
    expect(len(items(rewards, COIN)) == 0 and len(items(rewards, STAR_XP)) == 0, "nothing lands")


# The economy's pictures in docs/screenshots: the house panel on the shipped farm, the others on the
# economy level, whose board holds wheat and bread.
SCREENSHOTS = [("house-panel", None), ("recipes", LEVEL), ("hungry-character", LEVEL)]


def case_screenshots(run):
    for name, level in SCREENSHOTS:
        where = ("--level", level) if level else ()
        result = run.game_run("--headless", *where, "--data-dir", os.path.join(run.work, "data-" + name),
                              "--script", os.path.join(SCRIPTS, "screenshot-%s.txt" % name))
        if result.returncode != 0:
            raise Failure("%s: hearthly exited with %d\n%s" % (name, result.returncode, result.stderr))
        run.keep_pictures([name], (540, 960))


CASES = e2e.cases(globals())


if __name__ == "__main__":
    sys.exit(e2e.run_main(CASES, "economy-"))
