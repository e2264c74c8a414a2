#!/usr/bin/env python3
"""End-to-end runs of the story: dialogs, tasks, rewards and the tutorial on the farm, checked from
the dumps of the real game. The shipped graph drives the first cases; the others play small graphs
of their own on a copy of the content, so they do not follow every change of the shipped story.

    e2e_story.py --game PATH --work DIR CASE
"""
import json
import os
import shutil
import sqlite3
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import e2e  # noqa: E402
from e2e import Failure, expect, items  # noqa: E402

STAR_XP, COIN = 22, 3
FARM_GRAPH = os.path.join(e2e.CONTENT, "tasks", "Farm.json")
# Three level-2 logs of the farm: (4, 2) and (5, 2) side by side, (6, 1) below them.
LOG_FROM, LOG_ONTO = (6, 1), (5, 2)
# Screen points of buttons on the 540 x 960 window, for taps that must not stop at a hidden button.
TASK_READY_EXECUTE = (422, 810)
REWARDS_TAKE = (270, 808)


def shipped_graph():
    with open(FARM_GRAPH) as f:
        return json.load(f)


def run_lines(run, name, lines, *extra, level=None):
    """Writes the script into the case's folder and runs it on the farm (or the level)."""
    path = os.path.join(run.work, name)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    where = ("--level", level) if level else ()
    result = run.game_run("--headless", *where, "--data-dir", os.path.join(run.work, "data"), "--script", path,
                          *extra)
    if result.returncode != 0:
        raise Failure("hearthly exited with %d\nstdout:\n%s\nstderr:\n%s" %
                      (result.returncode, result.stdout[-3000:], result.stderr))
    return result


def content_with_graph(run, nodes):
    """A copy of the shipped content whose farm plays these nodes instead of its story."""
    copy = os.path.join(run.work, "content")
    shutil.copytree(e2e.CONTENT, copy)
    with open(os.path.join(copy, "tasks", "Farm.json"), "w") as f:
        json.dump({"Scene": "Farm", "Nodes": nodes}, f, indent=1)
    return copy


def content_without_hud_block(run):
    """The shipped story with its first steps leaving the HUD usable, for runs about the HUD's windows."""
    graph = shipped_graph()
    for node in graph["Nodes"]:
        node["Record"].get("Tutorial", {}).pop("BlockUi", None)
    return content_with_graph(run, graph["Nodes"])


def tutorials_done(run, keys, *extra):
    """Starts the game once, then marks those tutorial scripts as played (the buttons they reveal show)."""
    run_lines(run, "tutorials.txt", ["wait 100"], *extra)
    with sqlite3.connect(os.path.join(run.work, "data", "prefs.sqlite")) as db:
        db.executemany("insert or replace into entries values (?, 1, 1)", [(key,) for key in keys])


def task(dump, name):
    return next((t for t in dump["tasks"] if t["name"] == name), None)


def first_dialog():
    graph = shipped_graph()
    node = next(n for n in graph["Nodes"] if n["Record"].get("IsFirstTask") and n["Kind"] == "DialogConfig")
    following = node["NextNodes"][0]
    return node, following


def through_first_dialog(phrases):
    return ["wait 1500"] + ["press dialog.next"] * phrases + ["wait 1500"]


def count(dump, item_id, level):
    return len(items(dump, item_id, level))


# --- the shipped story -----------------------------------------------------------------------------

def case_story_start(run):
    dialog, first_task = first_dialog()
    phrases = dialog["Record"]["Phrases"]
    lines = ["wait 1500", "dump start.json"]
    for i in range(len(phrases)):
        lines += ["press dialog.next", "dump after-%d.json" % (i + 1)]
    lines += ["wait 1500", "dump first-task.json"]
    run_lines(run, "story-start.txt", lines)

    start = run.dump("start.json")
    shown = start["dialog"]
    expect(shown is not None and shown["name"] == dialog["Name"] and shown["phrase"] == 0,
           "a fresh start shows the first dialog's first phrase: %s" % shown)
    expect(shown["speaker"] == phrases[0]["CharacterId"] and shown["line1"] == phrases[0]["Line1"],
           "with its speaker and its text: %s" % shown)
    expect(start["ui"]["window"] == "dialog", "the dialog is the window on screen: %s" % start["ui"])
    expect(start["tutorial"]["step"] is None, "no tutorial step before the first task: %s" % start["tutorial"])

    for i in range(1, len(phrases)):
        after = run.dump("after-%d.json" % i)
        expect(after["dialog"] is not None and after["dialog"]["phrase"] == i,
               "tap %d shows phrase %d: %s" % (i, i, after["dialog"]))
    done = run.dump("first-task.json")
    expect(done["dialog"] is None and done["ui"]["window"] is None, "the last tap ends the dialog: %s" % done["ui"])
    opened = task(done, first_task)
    expect(opened is not None and opened["open"] and not opened["executed"],
           "the first task is open: %s" % done["tasks"])
    expect(task(done, dialog["Name"]) is None, "the dialog is done and leaves the list")
    tutorial = done["tutorial"]
    expect(tutorial["step"] == first_task and tutorial["inactive"] > 0,
           "the first task is the tutorial step and the other items are inactive: %s" % tutorial)


def do_first_task(run, double):
    dialog, first_task = first_dialog()
    lines = through_first_dialog(len(dialog["Record"]["Phrases"]))
    lines += ["dump before.json",
              "drag %d %d %d %d" % (LOG_FROM + LOG_ONTO), "wait 2000", "dump ready.json"]
    if double:
        lines += ["tap px %d %d" % TASK_READY_EXECUTE] * 2
    else:
        lines += ["press taskready.execute"]
    lines += ["wait 2500", "dump executed.json"]
    if double:
        lines += ["tap px %d %d" % REWARDS_TAKE] * 2
    else:
        lines += ["press rewards.take"]
    lines += ["wait 4000", "dump rewarded.json"]
    run_lines(run, "story-task.txt", lines)
    return first_task


def check_first_task_paid(run, first_task):
    graph = shipped_graph()
    record = next(n for n in graph["Nodes"] if n["Name"] == first_task)
    before, ready = run.dump("before.json"), run.dump("ready.json")
    expect(task(ready, first_task)["canBeExecuted"], "the merge makes the task ready: %s" % ready["tasks"])
    expect(ready["ui"]["panel"] == "panel.taskready", "the task-ready panel offers it: %s" % ready["ui"])
    executed = run.dump("executed.json")
    state = task(executed, first_task)
    expect(state["executed"] and not state["done"], "executed, its rewards waiting: %s" % state)
    expect(executed["ui"]["panel"] == "panel.rewards", "the rewards panel is up: %s" % executed["ui"])

    rewarded = run.dump("rewarded.json")
    expect(task(rewarded, first_task) is None, "the task is done")
    for following in record["NextNodes"]:
        state = task(rewarded, following)
        expect(state is not None and state["open"], "the next node %s opens: %s" % (following, rewarded["tasks"]))
    for reward in record["Record"]["Rewards"]:
        kind = {"StarXp": STAR_XP, "Coin": COIN}[reward["ItemId"]]
        gained = count(rewarded, kind, reward["Level"]) - count(before, kind, reward["Level"])
        expect(gained == reward["Count"], "%s: %d landed on the board, expected %d (paid once)" %
               (reward["ItemId"], gained, reward["Count"]))
    cells = e2e.board(rewarded)
    expect(all(not cells[p]["IsBusy"] for p, _ in items(rewarded)), "every reward has landed")


def case_story_task(run):
    check_first_task_paid(run, do_first_task(run, double=False))


def case_story_doublepress(run):
    first_task = do_first_task(run, double=True)
    check_first_task_paid(run, first_task)


# --- graphs of their own -------------------------------------------------------------------------

def upgrade_node(name, seconds, rewards, first=True):
    return {"Kind": "UpgradeTaskConfig", "Name": name,
            "Record": {"CharacterId": "Sheriff", "IsFirstTask": first, "Rewards": rewards,
                       "RequiredResources": [{"ItemId": "Log", "Count": 1, "Level": 2}],
                       "HouseId": "SheriffHouse", "NextBuildingLevel": 1, "NextLevelStarsCount": 0,
                       "BuildTimeSeconds": seconds}, "NextNodes": []}


def case_story_fullboard(run):
    # Far more coins than the board has free cells.
    content = content_with_graph(run, [upgrade_node("U_Big", 0, [{"ItemId": "Coin", "Count": 80, "Level": 1}])])
    run_lines(run, "fullboard.txt", ["wait 1500", "dump start.json", "press tasks.card.0.complete", "wait 2500",
                                     "dump executed.json", "press rewards.take", "wait 1500", "dump refused.json"],
              "--content", content)
    start = run.dump("start.json")
    expect(task(start, "U_Big")["canBeExecuted"], "the log is on the board: %s" % start["tasks"])
    refused = run.dump("refused.json")
    state = task(refused, "U_Big")
    expect(state["executed"] and not state["rewardsTaken"] and not state["done"],
           "the task stays executed, its rewards untaken: %s" % state)
    expect(refused["ui"]["panel"] == "panel.message" and refused["ui"]["message"]["sender"] == "Grid",
           "the no-room message is on screen: %s" % refused["ui"])
    expect(count(refused, COIN, 1) == count(run.dump("executed.json"), COIN, 1), "no coin lands")


def case_story_achievement(run):
    content = content_with_graph(run, [
        {"Kind": "AcheivementTaskConfig", "Name": "A_Level1",
         "Record": {"CharacterId": "Sheriff", "IsFirstTask": True, "RequiredLevel": 1,
                    "Rewards": [{"ItemId": "Coin", "Count": 1, "Level": 2}]}, "NextNodes": []}])
    run_lines(run, "achievement.txt", ["wait 1500", "cheat xp 5", "wait 1500", "press levelup.button", "wait 3000",
                                       "dump levelled.json", "press hud.tasks", "wait 500",
                                       "press taskswindow.item.0.execute", "wait 1500", "dump executed.json",
                                       "press rewards.take", "wait 3000", "dump rewarded.json"],
              "--content", content)
    levelled = run.dump("levelled.json")
    expect(levelled["player"]["PlayerLevel"] == 1, "the level-up is accepted: level 1")
    ready = levelled["ui"]["taskready"]
    expect(ready is not None and ready["task"] == "A_Level1" and ready["level"] == "Level 1 reached!",
           "the task-ready panel says the level reached: %s" % ready)
    executed = run.dump("executed.json")
    expect(task(executed, "A_Level1")["executed"], "the achievement executes: %s" % executed["tasks"])
    rewarded = run.dump("rewarded.json")
    expect(rewarded["player"]["PlayerLevel"] == 1,
           "taking the achievement's rewards raises no second level, found %d" % rewarded["player"]["PlayerLevel"])
    expect(task(rewarded, "A_Level1") is None, "the achievement is done")
    expect(count(rewarded, COIN, 2) == count(executed, COIN, 2) + 1, "its coin lands")


def case_story_upgrade(run):
    content = content_with_graph(run, [upgrade_node("U_House", 5, [{"ItemId": "Coin", "Count": 1, "Level": 1}])])
    run_lines(run, "upgrade.txt", ["wait 1500", "press tasks.card.0.complete", "wait 1000", "dump building.json",
                                   "wait 6000", "dump built.json"], "--content", content)
    def sheriff_house(dump):
        return next(h for h in dump["houses"] if h["house"] == "SheriffHouse")

    building_dump = run.dump("building.json")
    building = task(building_dump, "U_House")
    expect(building["executing"] and not building["executed"], "the house is being built: %s" % building)
    house = sheriff_house(building_dump)
    expect(house["upgrading"] and house["grade"] < 1, "the house counts down, still a ruin: %s" % house)
    built = run.dump("built.json")
    state = task(built, "U_House")
    expect(state["executed"] and not state["executing"], "after its time the upgrade is done: %s" % state)
    house = sheriff_house(built)
    expect(not house["upgrading"] and house["grade"] == 1 and house["stars"] == 0,
           "the house stands at grade 1: %s" % house)
    expect(built["ui"]["panel"] == "panel.rewards", "and its rewards are offered: %s" % built["ui"])


def case_story_seeds(run):
    # The shipped seeds dialog, first on a graph of its own: tapping it through starts the seed waves.
    dialog = next(dict(n) for n in shipped_graph()["Nodes"] if n["Record"].get("ActivateSeeds"))
    dialog["Record"] = dict(dialog["Record"], IsFirstTask=True)
    dialog["NextNodes"] = []
    content = content_with_graph(run, [dialog])
    phrases = len(dialog["Record"]["Phrases"])
    run_lines(run, "seeds.txt", ["wait 1500", "dump before.json"] + ["press dialog.next"] * phrases +
              ["wait 1500", "dump after.json"], "--content", content)
    before = run.dump("before.json")
    expect(before["dialog"] is not None and before["dialog"]["name"] == dialog["Name"],
           "the seeds dialog is up: %s" % before["dialog"])
    expect(not before["seedsStarted"] and before["seeds"] == [], "no seeds before it ends")
    after = run.dump("after.json")
    expect(after["dialog"] is None, "the dialog is over: %s" % after["dialog"])
    expect(after["seedsStarted"], "its end starts the seed waves")
    expect(len(after["seeds"]) > 0, "the first wave is in the air: %s" % after["seeds"])


def case_story_feed(run):
    # A produce-with task for a dish from the pot on the economy's map (whose bread stands by the
    # dog): the dish on the board feeds the dog through the feeding system.
    # A produce-with task never opens first on a fresh game: the shipped first dialog leads to it.
    dialog, _ = first_dialog()
    dialog = dict(dialog, NextNodes=["T_FeedDog"])
    content = content_with_graph(run, [
        dialog,
        {"Kind": "DoItWithTaskConfig", "Name": "T_FeedDog",
         "Record": {"CharacterId": "Dog",
                    "Rewards": [{"ItemId": "Coin", "Count": 1, "Level": 1}],
                    "FromResource": "Pot", "FromResourceLevel": 1, "RequiredResourceId": "Bread",
                    "RequiredResourceLevel": 1, "RequiredResourcesCount": 1, "NeedToTakeResources": True},
         "NextNodes": []}])
    shutil.copyfile(os.path.join(HERE, "levels", "economy.tmj"), os.path.join(content, "levels", "farm.tmj"))
    run_lines(run, "feed.txt", through_first_dialog(len(dialog["Record"]["Phrases"])) + ["wait 3000", "dump fed.json"],
              "--content", content)
    fed = run.dump("fed.json")
    dog = next(c for c in fed["characters"] if c["character"] == "Dog") if fed["characters"] else None
    expect(dog is not None and not dog["rewardsTaken"], "the task feeds the dog, its rewards wait: %s" % dog)
    expect(task(fed, "T_FeedDog") is not None and task(fed, "T_FeedDog")["canBeExecuted"],
           "and the task is ready: %s" % fed["tasks"])


def pot_speedup(run, press, size=None):
    """A produce-with task for a pot dish on the economy's map: while the pot cooks, `press` (script
    lines ending in a dump cooking.json and a press of the speed-up) ends the cooking at once for the
    pot's price. Returns the dump taken while it cooked."""
    dialog, _ = first_dialog()
    dialog = dict(dialog, NextNodes=["T_Bread"])
    content = content_with_graph(run, [
        dialog,
        {"Kind": "DoItWithTaskConfig", "Name": "T_Bread",
         "Record": {"CharacterId": "Dog", "Rewards": [{"ItemId": "Coin", "Count": 1, "Level": 1}],
                    "FromResource": "Pot", "FromResourceLevel": 1, "RequiredResourceId": "Bread",
                    "RequiredResourceLevel": 1, "RequiredResourcesCount": 9, "NeedToTakeResources": False},
         "NextNodes": []}])
    shutil.copyfile(os.path.join(HERE, "levels", "economy.tmj"), os.path.join(content, "levels", "farm.tmj"))
    lines = through_first_dialog(len(dialog["Record"]["Phrases"])) + [
        "dump before.json", "press hud.pot", "wait 400", "press recipes.cook", "wait 2500"] + press + [
        "wait 1500", "dump done.json"]
    extra = ("--content", content) + (("--size", size) if size else ())
    # A player who has learnt the pot: its button is there.
    tutorials_done(run, ["CookTutorialCompleted_1.07"], *extra)
    run_lines(run, "potspeedup.txt", lines, *extra)
    POT, BREAD = 37, 38
    before, cooking, done = run.dump("before.json"), run.dump("cooking.json"), run.dump("done.json")
    expect(len(items(cooking, POT)) == 1, "the pot cooks: %s" % items(cooking, POT))
    expect(task(cooking, "T_Bread") is not None, "the task is listed: %s" % cooking["tasks"])
    expect(items(done, POT) == [], "the card's speed-up ends the cooking: %s" % items(done, POT))
    expect(len(items(done, BREAD)) == len(items(before, BREAD)) + 1, "one more bread: %d" % len(items(done, BREAD)))
    expect(done["player"]["Gems"] == cooking["player"]["Gems"] - 1,
           "for the pot's price of one gem: %d -> %d" % (cooking["player"]["Gems"], done["player"]["Gems"]))
    return cooking


def case_story_potspeedup(run):
    # The strip's card offers the pot's speed-up.
    pot_speedup(run, ["dump cooking.json", "press tasks.card.0.speedup"])


def case_story_potspeedup_window(run):
    # So does the task's card in the tasks window, with the time left over the button; the window
    # stays up, the button goes once the pot has finished.
    cooking = pot_speedup(run, ["press hud.tasks", "wait 800", "dump cooking.json", "screenshot pot-speedup.png",
                                "press taskswindow.item.0.speedup", "wait 100", "dump after.json"], size="360x640")
    ui = cooking["ui"]
    expect(ui["window"] == "taskswindow", "the tasks window is up: %s" % ui["window"])
    expect("taskswindow.item.0.speedup" in ui["pressable"], "its card offers the speed-up: %s" % ui["pressable"])
    times = [label for label in ui["labels"] if label["name"] == "taskswindow.item.0.speeduptime"]
    expect(len(times) == 1 and times[0]["text"].count(":") == 2 and times[0]["fits"],
           "the time left shows as hh:mm:ss in its box: %s" % times)
    after = run.dump("after.json")["ui"]
    expect(after["window"] == "taskswindow" and "taskswindow.item.0.speedup" not in after["pressable"],
           "pressed, the window stays and the button goes: %s %s" % (after["window"], after["pressable"]))
    if run.out:
        os.makedirs(run.out, exist_ok=True)
        shutil.copyfile(os.path.join(run.work, "pot-speedup.png"), os.path.join(run.out, "tasks-window-pot-speedup.png"))


def case_story_storagehouse(run):
    # The leftmost house stands clear of the task strip once the camera rests: a tap on it opens its
    # panel, on a small phone and on a large one. The game repeats itself: a first run finds the
    # house, a second one from the same fresh start taps it.
    dialog, _ = first_dialog()
    start = through_first_dialog(len(dialog["Record"]["Phrases"])) + ["wait 6000"]
    for size in ["360x640", "1080x1920"]:
        data = os.path.join(run.work, "data")
        shutil.rmtree(data, ignore_errors=True)
        run_lines(run, "find-house.txt", start + ["dump rest.json"], "--size", size)
        house = next(h for h in run.dump("rest.json")["houses"] if h["house"] == "Storage")
        x, y = house["view"]["screen"]
        shutil.rmtree(data, ignore_errors=True)
        run_lines(run, "tap-house.txt", start + ["tap px %d %d" % (x, y), "wait 1200", "dump tapped.json"],
                  "--size", size)
        ui = run.dump("tapped.json")["ui"]
        expect(ui["panel"] == "panel.house" and ui["house"]["house"] == "Storage",
               "%s: a tap on the Storage house at (%d, %d) opens its panel: %s %s" %
               (size, x, y, ui["panel"], ui.get("house")))


def case_story_bonuses(run):
    # A bought pack's gifts left untaken wait in the tasks window, which opens them again.
    dialog, _ = first_dialog()
    lines = through_first_dialog(len(dialog["Record"]["Phrases"])) + [
        "press hud.gems", "wait 2000", "press bank.item.1.buy", "press store.buy", "wait 500", "dump bought.json",
        "press bonuses.close", "wait 300", "press hud.tasks", "wait 800", "dump window.json",
        "press taskswindow.bonus.0", "wait 500", "dump reopened.json", "press bonuses.take", "wait 1000",
        "dump taken.json"]
    run_lines(run, "bonuses.txt", lines, "--content", content_without_hud_block(run))
    bought = run.dump("bought.json")
    expect(bought["ui"]["window"] == "bonuses", "the pack's gifts are offered: %s" % bought["ui"]["window"])
    window = run.dump("window.json")
    expect(window["ui"]["window"] == "taskswindow" and len(window["records"]["Bonuses_1.07"]) == 1,
           "closed, the bonus stays untaken and the tasks window is up: %s %s" %
           (window["ui"]["window"], window["records"]["Bonuses_1.07"]))
    reopened = run.dump("reopened.json")
    expect(reopened["ui"]["window"] == "bonuses", "its button opens the gifts again: %s" % reopened["ui"]["window"])
    taken = run.dump("taken.json")
    expect(taken["records"]["Bonuses_1.07"] == [], "taken, no bonus waits: %s" % taken["records"]["Bonuses_1.07"])
    expect(taken["ui"]["window"] is None, "and the window is closed: %s" % taken["ui"]["window"])


# --- screenshots ---------------------------------------------------------------------------------

def case_story_screenshots(run):
    dialog, _ = first_dialog()
    phrases = len(dialog["Record"]["Phrases"])
    lines = ["wait 1500", "screenshot dialog.png"] + ["press dialog.next"] * phrases + [
        "wait 2000", "screenshot tasks-panel.png", "press hud.tasks", "wait 800", "screenshot tasks-window.png"]
    run_lines(run, "story-screenshots.txt", lines, "--content", content_without_hud_block(run))
    run.keep_pictures(["dialog", "tasks-panel", "tasks-window"], (540, 960))


CASES = e2e.cases(globals())


if __name__ == "__main__":
    sys.exit(e2e.run_main(CASES, ""))
