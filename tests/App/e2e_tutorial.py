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


def run_script(run, lines, content=None, name="tutorial.txt", fresh=True):
    """Runs the script from a fresh start, or (fresh=False) on what the last run saved."""
    if fresh:
        shutil.rmtree(os.path.join(run.work, "data"), ignore_errors=True)
    extra = ("--content", content) if content else ()
    e2e_story.run_lines(run, name, lines, *extra)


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


def follow(run, lines, until, steps, content=None):
    """Dump, act on what the tutorial points at, repeat; returns the last dump and the script."""
    followed = []
    for step in range(steps):
        run_script(run, lines + ["dump step.json"], content)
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
    dump, _, followed = follow(run, start, lambda d: task_done(d, first_task) and task_done(d, second), 14)
    merges = [a for a in followed if a[0].startswith("drag")]
    expect(len(merges) >= 2, "both steps were merges the hand showed: %s" % followed)
    expect(any(a == ["press taskready.execute"] for a in followed), "the execute arrow led on: %s" % followed)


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
    shots = ["tutorial-hand-merge"]
    content = e2e_story.content_with_graph(run, storage_graph())
    run_script(run, OPEN + ["wait 500", "screenshot tutorial-storage.png"], content, "storage.txt")
    content_cook = os.path.join(run.work, "content-cook")
    shutil.copytree(content, content_cook)
    with open(os.path.join(content_cook, "tasks", "Farm.json"), "w") as f:
        json.dump({"Scene": "Farm", "Nodes": cook_graph()}, f, indent=1)
    shutil.rmtree(os.path.join(run.work, "data"), ignore_errors=True)
    run_script(run, OPEN + ["press hud.pot", "wait 1200", "screenshot tutorial-cooking.png"], content_cook,
               "cook.txt")
    shots += ["tutorial-storage", "tutorial-cooking"]
    for name in shots:
        path = os.path.join(run.work, name + ".png")
        width, height = e2e.png_size(path)
        expect((width, height) == (540, 960), "%s.png is the window, found %d x %d" % (name, width, height))
        if run.out:
            os.makedirs(run.out, exist_ok=True)
            shutil.copyfile(path, os.path.join(run.out, name + ".png"))


CASES = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}


if __name__ == "__main__":
    sys.exit(e2e.run_main(CASES, "tutorial-"))
