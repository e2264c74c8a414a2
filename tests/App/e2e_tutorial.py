#!/usr/bin/env python3
"""End-to-end runs of the tutorial's hand, arrows and scripts, played by following the dump.

Each step reruns the game on the whole script so far (the virtual clock makes every run the same),
reads the hand's or the arrow's target from the last dump and adds the gesture it asks for.

    e2e_tutorial.py --game PATH --work DIR CASE
"""
import json
import os
import shutil
import sqlite3
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import e2e  # noqa: E402
import e2e_story  # noqa: E402
from e2e import Failure, expect  # noqa: E402

STORAGE_KEY = "StorageTutorialCompleted_1.07"
COOK_KEY = "CookTutorialCompleted_1.07"


def run_script(run, lines, content=None, name="tutorial.txt", fresh=True, start=None, extra=(), level=None):
    """Runs the script from a fresh start, from a copy of a saved data folder (start), or
    (fresh=False) on what the last run saved."""
    data = os.path.join(run.work, "data")
    if fresh or start:
        shutil.rmtree(data, ignore_errors=True)
    if start:
        shutil.copytree(start, data)
    extra = (("--content", content) if content else ()) + tuple(extra)
    e2e_story.run_lines(run, name, lines, *extra, level=level)


def keep_data(run, name):
    """A copy of what the last run saved, to start later runs from."""
    copy = os.path.join(run.work, name)
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(os.path.join(run.work, "data"), copy)
    return copy


def stored_keys(run):
    path = os.path.join(run.work, "data", "prefs.sqlite")
    with sqlite3.connect(path) as db:
        return {row[0] for row in db.execute("select * from entries")}


def gesture(dump):
    """The script lines that do what the hand or an arrow shows, or None when nothing is shown."""
    tutorial, ui = dump["tutorial"], dump["ui"]
    hand = tutorial.get("hand") or {}
    if tutorial.get("ui_arrow") and tutorial.get("ui_arrow_screen"):
        return ["tap px %d %d" % tuple(tutorial["ui_arrow_screen"])]
    if ui.get("storageIntro"):
        return ["press storageintro.ok"]
    if tutorial.get("arrow"):
        return ["press " + tutorial["arrow"]]
    if hand.get("visible"):
        if hand["action"] == "merge":
            return ["drag %d %d %d %d" % tuple(hand["from"]["cell"] + hand["to"]["cell"])]
        if hand["action"] == "to_storage":
            return ["drag px %d %d %d %d" % tuple(hand["to"]["screen"] + hand["onto_screen"])]
        return ["tap %d %d" % tuple(hand["to"]["cell"])] * (2 if hand["action"] == "double_tap" else 1)
    if ui.get("panel") == "panel.taskready":
        return ["press taskready.execute"]
    if ui.get("panel") == "panel.rewards":
        return ["press rewards.take"]
    return None


def follow(run, lines, until, steps, content=None, start=None):
    """Dump, act on what the tutorial points at, repeat; returns the last dump and the script.
    Each run starts fresh, or from the saved data folder start."""
    followed = []
    for step in range(steps):
        run_script(run, lines + ["dump step.json"], content, start=start)
        dump = run.dump("step.json")
        if until(dump):
            return dump, lines, followed
        action = gesture(dump)
        expect(action is not None, "step %d: the tutorial shows nothing to do: %s" % (step, dump["tutorial"]))
        followed.append(action)
        lines = lines + action + ["wait 2500"]
    raise Failure("not there after %d steps; followed %s" % (steps, followed))


def task_done(dump, name):
    return e2e_story.task(dump, name) is None


# --- the shipped story ---------------------------------------------------------------------------

def case_follow_hand(run):
    dialog, first_task = e2e_story.first_dialog()
    start = e2e_story.through_first_dialog(len(dialog["Record"]["Phrases"]))
    run_script(run, start + ["dump first.json"])
    first = run.dump("first.json")
    hand = first["tutorial"]["hand"]
    expect(hand["visible"] and hand["action"] == "merge", "the first step shows a merge: %s" % first["tutorial"])
    expect(all(len(hand[end]["screen"]) == 2 for end in ("from", "to")), "with screen points: %s" % hand)
    graph = e2e_story.shipped_graph()
    second = next(n for n in graph["Nodes"] if n["Name"] == first_task)["NextNodes"][0]
    expect(first["tutorial"]["blocked"], "the first step keeps the HUD from wandering off: %s" % first["tutorial"])
    dump, _, followed = follow(run, start, lambda d: task_done(d, first_task) and task_done(d, second), 14)
    merges = [a for a in followed if a[0].startswith("drag")]
    expect(len(merges) >= 2, "both steps were merges the hand showed: %s" % followed)
    expect(any(a == ["press taskready.execute"] for a in followed), "the execute arrow led on: %s" % followed)
    expect(not dump["tutorial"]["blocked"], "past the steps the HUD is free: %s" % dump["tutorial"])


def case_blocked_restart(run):
    """A restart in the middle of a blocked step blocks again; the HUD's controls are refused meanwhile,
    and the block goes with the step."""
    dialog, first_task = e2e_story.first_dialog()
    start = e2e_story.through_first_dialog(len(dialog["Record"]["Phrases"]))
    run_script(run, start + ["dump first.json"])
    expect(run.dump("first.json")["tutorial"]["blocked"], "blocked while the hand shows")
    try:
        run_script(run, start + ["press hud.tasks"], name="refused.txt")
        raise Failure("the tasks button reacted while the HUD was blocked")
    except Failure as refused:
        expect("is blocked" in str(refused), "the press is refused as blocked: %s" % refused)
    saved = keep_data(run, "mid-step")
    run_script(run, ["wait 1500", "dump again.json"], start=saved, name="again.txt")
    again = run.dump("again.json")
    expect(again["tutorial"]["step"] == first_task and again["tutorial"]["hand"]["visible"],
           "the step is staged again after the restart: %s" % again["tutorial"])
    expect(again["tutorial"]["blocked"], "and blocks again: %s" % again["tutorial"])
    hand = again["tutorial"]["hand"]
    merge = "drag %d %d %d %d" % tuple(hand["from"]["cell"] + hand["to"]["cell"])
    run_script(run, ["wait 1500", merge, "wait 2500", "dump merged.json"], start=saved, name="merged.txt")
    expect(not run.dump("merged.json")["tutorial"]["blocked"], "the step's end lifts the block")


# --- the scripted steps, on graphs of their own --------------------------------------------------

def opening():
    # A step opened by another one becomes the tutorial step (a fresh first task opens quietly).
    return {"Kind": "DialogConfig", "Name": "S00_Start",
            "Record": {"CharacterId": "Sheriff", "IsFirstTask": True, "Rewards": [],
                       "Phrases": [{"CharacterId": "Sheriff", "Emotion": "Idle", "Position": "Left",
                                    "Line1Key": "D01_Welcome_1_1"}]},
            "NextNodes": ["S01_Storage"]}


OPEN = ["wait 1500", "press dialog.next", "wait 1500"]


def storage_graph():
    return [opening(), {"Kind": "StorageTutorialTaskConfig", "Name": "S01_Storage",
             "Record": {"CharacterId": "Dog", "IsTutorial": True,
                        "Rewards": [{"ItemId": "Coin", "Count": 1, "Level": 1}],
                        "RequiredResources": [{"ItemId": "Log", "Count": 1, "Level": 2}]},
             "NextNodes": ["S02_After"]},
            {"Kind": "AcheivementTaskConfig", "Name": "S02_After",
             "Record": {"CharacterId": "Sheriff", "RequiredLevel": 9, "Rewards": []}, "NextNodes": []}]


def cook_graph():
    nodes = storage_graph()
    nodes[0]["NextNodes"] = ["C01_Cook"]
    nodes[1] = {"Kind": "CookTutorialTaskConfig", "Name": "C01_Cook",
                "Record": {"CharacterId": "Chicken", "IsTutorial": True,
                           "Rewards": [{"ItemId": "Coin", "Count": 1, "Level": 1}],
                           "RequiredResources": [{"ItemId": "Corn", "Count": 1, "Level": 1}]},
                "NextNodes": ["S02_After"]}
    return nodes


def case_storage(run):
    content = e2e_story.content_with_graph(run, storage_graph())
    dump, lines, followed = follow(run, OPEN, lambda d: task_done(d, "S01_Storage"), 12, content)
    expect(any(a[0].startswith("drag px") for a in followed), "the hand took an item to the storage: %s" % followed)
    expect(STORAGE_KEY in stored_keys(run), "the key is written once the script ends")
    expect(not dump["tutorial"]["storage_script"], "and the script is over: %s" % dump["tutorial"])


def case_storage_restart(run):
    """Quitting with the item in the storehouse, not yet taken out: the next start picks the script
    up at taking it out, finishes it and writes its key once; the button stays from then on."""
    content = e2e_story.content_with_graph(run, storage_graph())
    dump, lines, followed = follow(run, OPEN, lambda d: d["tutorial"]["ui_arrow"] == "hud.storage", 8, content)
    expect(any(a[0].startswith("drag px") for a in followed), "the item went in: %s" % followed)
    expect(dump["tutorial"]["storage_script"] and "hud.storage" in dump["ui"]["hud"]["buttons"],
           "the script waits for the storage to open: %s" % dump["tutorial"])
    expect(STORAGE_KEY not in stored_keys(run), "no key in the middle")
    saved = keep_data(run, "mid-script")
    run_script(run, ["wait 1500", "dump resumed.json"], content, start=saved, name="resumed.txt")
    resumed = run.dump("resumed.json")
    expect(resumed["tutorial"]["storage_script"] and resumed["tutorial"]["ui_arrow"] == "hud.storage",
           "the script resumes at taking the item out: %s" % resumed["tutorial"])
    expect(not resumed["tutorial"]["hand"]["visible"], "the item is not asked for again: %s" % resumed["tutorial"])
    dump, lines, _ = follow(run, ["wait 1500"], lambda d: task_done(d, "S01_Storage"), 8, content, start=saved)
    expect(STORAGE_KEY in stored_keys(run) and not dump["tutorial"]["storage_script"], "finished, with its key")
    with sqlite3.connect(os.path.join(run.work, "data", "prefs.sqlite")) as db:
        written = db.execute("select value from entries where key = ?", (STORAGE_KEY,)).fetchall()
    expect(written == [(1,)], "the key is written once, as 1: %s" % written)
    run_script(run, ["wait 1500", "dump later.json"], content, fresh=False, name="later.txt")
    later = run.dump("later.json")
    expect(not later["tutorial"]["storage_script"] and "hud.storage" in later["ui"]["hud"]["buttons"],
           "a later start plays no script and keeps the button: %s %s" % (later["tutorial"], later["ui"]["hud"]))


def case_buttons_hidden(run):
    """A fresh story hides the pot and the storage until their scripts; a level of one's own shows them."""
    run_script(run, ["wait 1500", "dump story.json"])
    buttons = run.dump("story.json")["ui"]["hud"]["buttons"]
    expect(buttons == ["hud.tasks"], "a fresh story shows only the tasks button: %s" % buttons)
    run_script(run, ["wait 1500", "dump level.json"], level=e2e.FARM)
    buttons = run.dump("level.json")["ui"]["hud"]["buttons"]
    expect(buttons == ["hud.pot", "hud.storage", "hud.tasks"], "a level of one's own shows them all: %s" % buttons)


def case_backkey(run):
    """Esc or the phone's back: the open window closes; with none, the settings menu opens; then it closes."""
    lines = ["wait 1500", "press hud.pot", "wait 1000", "dump open.json", "key back", "wait 700", "dump closed.json",
             "key back", "wait 700", "dump menu.json", "key back", "wait 700", "dump none.json",
             "press hud.storage", "wait 1000", "dump intro.json", "key back", "wait 700", "dump nointro.json"]
    run_script(run, lines, level=e2e.FARM)
    opened = run.dump("open.json")["ui"]["window"]
    expect(opened == "window.recipes", "the pot button opened the recipes: %s" % opened)
    windows = [run.dump(name)["ui"]["window"] for name in ("closed.json", "menu.json", "none.json")]
    expect(windows == [None, "menu", None], "back closes %s, opens the menu, closes it: %s" % (opened, windows))
    expect(run.dump("intro.json")["ui"]["storageIntro"], "the storage button shows its introduction first")
    after = run.dump("nointro.json")["ui"]
    expect(not after["storageIntro"] and after["window"] is None, "back closes the introduction too: %s" % after)


def case_cook(run):
    content = e2e_story.content_with_graph(run, cook_graph())
    run_script(run, OPEN + ["dump start.json"], content)
    start = run.dump("start.json")
    expect(start["tutorial"]["ui_arrow"] == "hud.pot", "the arrow points at the pot: %s" % start["tutorial"])
    expect(COOK_KEY not in stored_keys(run), "no key while the script runs")
    lines = OPEN + ["press hud.pot", "wait 1000", "dump recipes.json", "press recipes.close", "wait 1500",
             "dump closed.json"]
    run_script(run, lines, content)
    recipes = run.dump("recipes.json")
    expect((recipes["tutorial"]["ui_arrow"] or "").endswith("recipes.cook"),
           "in the recipes window it points at a cook button: %s" % recipes["tutorial"])
    expect(task_done(run.dump("closed.json"), "C01_Cook"), "closing the window finishes the task")
    expect(COOK_KEY in stored_keys(run), "and writes the key")


def case_restart(run):
    """Quitting in the middle of the cooking script plays it again on the next start."""
    content = e2e_story.content_with_graph(run, cook_graph())
    run_script(run, OPEN + ["press hud.pot", "wait 1000", "dump middle.json"], content, "first.txt")
    expect(COOK_KEY not in stored_keys(run), "quit mid-script: no key")
    run_script(run, ["wait 1500", "dump again.json"], content, "second.txt", fresh=False)
    again = run.dump("again.json")
    state = e2e_story.task(again, "C01_Cook")
    expect(state is not None and state["open"], "the task is still open after the restart: %s" % again["tasks"])
    expect(again["tutorial"]["step"] == "C01_Cook" and again["tutorial"]["ui_arrow"] == "hud.pot",
           "and its script starts over at the pot: %s" % again["tutorial"])
    run_script(run, ["wait 1500", "press hud.pot", "wait 1000", "press recipes.close", "wait 1500",
                     "dump done.json"], content, "third.txt", fresh=False)
    expect(task_done(run.dump("done.json"), "C01_Cook") and COOK_KEY in stored_keys(run), "finished on the third start")


# --- screenshots ---------------------------------------------------------------------------------

def case_screenshots(run):
    dialog, _ = e2e_story.first_dialog()
    start = e2e_story.through_first_dialog(len(dialog["Record"]["Phrases"]))
    run_script(run, start + ["wait 700", "screenshot tutorial-hand-merge.png"])
    content = e2e_story.content_with_graph(run, storage_graph())
    run_script(run, OPEN + ["wait 500", "screenshot tutorial-storage.png"], content, "storage.txt")
    content_cook = os.path.join(run.work, "content-cook")
    shutil.copytree(content, content_cook)
    with open(os.path.join(content_cook, "tasks", "Farm.json"), "w") as f:
        json.dump({"Scene": "Farm", "Nodes": cook_graph()}, f, indent=1)
    shutil.rmtree(os.path.join(run.work, "data"), ignore_errors=True)
    run_script(run, OPEN + ["press hud.pot", "wait 1200", "screenshot tutorial-cooking.png"], content_cook,
               "cook.txt")
    run.keep_pictures(["tutorial-hand-merge", "tutorial-storage", "tutorial-cooking"], (540, 960))


def case_sizes(run):
    """The smallest and the largest phone: the HUD with a panel up and with the tutorial's hand."""
    dialog, _ = e2e_story.first_dialog()
    start = e2e_story.through_first_dialog(len(dialog["Record"]["Phrases"]))
    for width, height in ((360, 640), (1080, 1920)):
        size = ("--size", "%dx%d" % (width, height))
        hand = "tutorial-hand-%dx%d" % (width, height)
        run_script(run, start + ["wait 700", "dump hand.json", "screenshot %s.png" % hand], extra=size,
                   name="hand.txt")
        shown = run.dump("hand.json")["tutorial"]["hand"]
        expect(shown["visible"], "the hand shows at %dx%d: %s" % (width, height, shown))
        for end in ("from", "to"):
            x, y = shown[end]["screen"]
            expect(0 <= x < width and 0 <= y < height, "the hand's %s is on screen: %s" % (end, shown[end]))
        panel = "hud-panel-%dx%d" % (width, height)
        run_script(run, ["wait 1500", "tap %d %d" % e2e_story.LOG_FROM, "wait 1500", "dump panel.json",
                         "screenshot %s.png" % panel], extra=size, name="panel.txt", level=e2e.FARM)
        expect(run.dump("panel.json")["ui"]["panel"] == "panel.info",
               "the item panel is up at %dx%d" % (width, height))
        run.keep_pictures([hand, panel], (width, height))


CASES = e2e.cases(globals())


if __name__ == "__main__":
    sys.exit(e2e.run_main(CASES, "tutorial-"))
