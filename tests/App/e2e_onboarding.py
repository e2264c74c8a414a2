#!/usr/bin/env python3
"""End-to-end runs of a new player's first minutes on the shipped farm: nothing falls onto the board
while the player reads, the first tasks never run out of room, the camera keeps the open board, and
nothing sends the player to a button that is not there yet.

    e2e_onboarding.py --game PATH --work DIR CASE

The case "screenshots" writes the first minute at a small and a large phone size; with
--out docs/screenshots it copies them there.
"""
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import e2e  # noqa: E402
import e2e_language  # noqa: E402
import e2e_story  # noqa: E402
import e2e_tutorial  # noqa: E402
from e2e import Failure, expect  # noqa: E402

FLYING_SEED, FLYING_STAR = 32, 33
NO_FREE_CELLS = "No free space"
# A player reading at a normal pace: this long between two moves.
SLOW_MS = 6000


def run_fresh(run, lines, content=None, extra=()):
    e2e_tutorial.run_script(run, lines, content, extra=tuple(extra))


def fallen(dump):
    """What the spawners brought: falling stars and caught seeds on the board, stars and seeds in the air."""
    return (len(e2e.items(dump, FLYING_STAR)) + len(e2e.items(dump, FLYING_SEED)) + len(dump["stars"]) +
            sum(1 for seed in dump["seeds"] if seed.get("Caught")))


def keeps_open_width(dump):
    camera = dump["camera"]
    open_cells = camera["open"]
    return (camera["minColumn"] is not None and camera["minColumn"] <= open_cells["minColumn"] and
            camera["maxColumn"] >= open_cells["maxColumn"])


def clear_of_interface(dump):
    camera = dump["camera"]
    shown, open_cells = camera["uncovered"], camera["open"]
    return (shown is not None and shown["minColumn"] <= open_cells["minColumn"] and
            shown["maxColumn"] >= open_cells["maxColumn"] and shown["minRow"] <= open_cells["minRow"] and
            shown["maxRow"] >= open_cells["maxRow"])


def message_caption(dump):
    message = dump["ui"].get("message")
    return message.get("caption") if isinstance(message, dict) else message


def case_quiet_dialog(run):
    """Left alone with the first dialog up for three minutes: nothing lands, the dialog waits."""
    run_fresh(run, ["wait 1500", "dump start.json", "wait 180000", "dump later.json"])
    start, later = run.dump("start.json"), run.dump("later.json")
    expect(later["dialog"] is not None and later["dialog"]["name"] == start["dialog"]["name"],
           "the first dialog is still up: %s" % later["dialog"])
    expect(fallen(start) == 0, "nothing fell at the start: %s stars in the air" % start["stars"])
    expect(fallen(later) == 0, "no star or seed landed in three minutes: %d on the board, %d stars in the air" %
           (len(e2e.items(later, FLYING_STAR)), len(later["stars"])))
    expect(e2e.board(later) == e2e.board(start) or
           [c.get("CellItem") for c in later["grid"]] == [c.get("CellItem") for c in start["grid"]],
           "the board did not change while the player read")


def follow_slowly(run, until, steps, check):
    """Follows the tutorial as a person reading at a slow pace would; check(dump, step) looks at every
    dump on the way. Returns the last dump."""
    dialog, _ = e2e_story.first_dialog()
    lines = ["wait 1500"] + ["press dialog.next", "wait %d" % SLOW_MS] * len(dialog["Record"]["Phrases"])
    for step in range(steps):
        run_fresh(run, lines + ["dump step.json"])
        dump = run.dump("step.json")
        check(dump, step)
        if until(dump):
            return dump
        action = e2e_tutorial.gesture(dump)
        if action is None and dump["dialog"] is not None:
            action = ["press dialog.next"]
        expect(action is not None, "step %d: nothing shows what to do: %s" % (step, dump["tutorial"]))
        lines = lines + action + ["wait %d" % SLOW_MS]
    raise Failure("the first tasks are not done after %d steps" % steps)


def first_tasks():
    graph = e2e_story.shipped_graph()
    nodes = {n["Name"]: n for n in graph["Nodes"]}
    _, name = e2e_story.first_dialog()
    tasks = []
    while len(tasks) < 3:
        node = nodes[name]
        if node["Kind"] != "DialogConfig":
            tasks.append(name)
        name = node["NextNodes"][0]
    return tasks


def case_first_tasks_room(run):
    """The first three tasks followed at a slow pace never meet "No free space", and whenever the
    camera rests the open board is whole in view and clear of the HUD and the task strip."""
    tasks = first_tasks()
    seen = []

    def check(dump, step):
        expect(message_caption(dump) != NO_FREE_CELLS, "step %d: the board ran out of room: %s" % (step, dump["ui"]))
        expect(keeps_open_width(dump), "step %d: the open board's width is not in view: %s" % (step, dump["camera"]))
        if not dump["camera"]["focusing"] and not dump["camera"]["returnPending"]:
            expect(clear_of_interface(dump), "step %d: at rest the open board is under the interface: %s" %
                   (step, dump["camera"]))
        seen.append(dump["camera"])

    follow_slowly(run, lambda d: all(e2e_tutorial.task_done(d, t) for t in tasks), 30, check)
    expect(len(seen) > 3, "the run looked at the camera on the way")


def case_focus_width(run):
    """Every task focus ends with the open board's width in view, and the camera comes back to rest."""
    tasks = first_tasks()
    dialog, _ = e2e_story.first_dialog()
    lines = e2e_story.through_first_dialog(len(dialog["Record"]["Phrases"]))
    focused = 0
    for step in range(30):
        # Just after the last move the glide has ended (1 s); later the camera has come back.
        run_fresh(run, lines + ["wait 1200", "dump glide.json", "wait 4000", "dump rest.json"])
        glide, rest = run.dump("glide.json"), run.dump("rest.json")
        expect(keeps_open_width(glide), "step %d: after the glide the open width is cut: %s" % (step, glide["camera"]))
        if glide["camera"]["returnPending"]:
            focused += 1
            expect(not rest["camera"]["returnPending"] and clear_of_interface(rest),
                   "step %d: the camera came back to the board: %s" % (step, rest["camera"]))
        if all(e2e_tutorial.task_done(rest, t) for t in tasks):
            expect(focused > 0, "a task focus was seen on the way")
            return
        action = e2e_tutorial.gesture(rest)
        if action is None and rest["dialog"] is not None:
            action = ["press dialog.next"]
        expect(action is not None, "step %d: nothing shows what to do: %s" % (step, rest["tutorial"]))
        lines = lines + ["wait 5200"] + action
    raise Failure("the first tasks are not done")


def full_board_content(run):
    """The shipped content with every empty cell of the farm's map taken by an obstacle: the first
    task's rewards then find no room."""
    copy = os.path.join(run.work, "content")
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(e2e.CONTENT, copy)
    with open(os.path.join(copy, "levels", "tiles.tsj")) as f:
        tiles = json.load(f)
    gid = {next(p["value"] for p in t["properties"] if p["name"] == "sprite"): t["id"] + 1 for t in tiles["tiles"]}
    path = os.path.join(copy, "levels", "farm.tmj")
    with open(path) as f:
        level = json.load(f)
    layers = {layer["name"]: layer for layer in level["layers"] if layer.get("type") == "tilelayer"}
    ground, interactive, locked = layers["level"]["data"], layers["interactive"]["data"], layers["locked"]["data"]
    for i, tile in enumerate(ground):
        if tile and not interactive[i] and not locked[i]:
            interactive[i] = gid["ObstacleWood3"]
    with open(path, "w") as f:
        json.dump(level, f)
    return copy


def case_storage_hidden(run):
    """"No free space" while the storage button is still hidden: its button says OK and opens nothing."""
    content = full_board_content(run)
    dialog, first = e2e_story.first_dialog()
    lines = e2e_story.through_first_dialog(len(dialog["Record"]["Phrases"]))
    for step in range(12):
        e2e_tutorial.run_script(run, lines + ["dump step.json"], content)
        dump = run.dump("step.json")
        if message_caption(dump) == NO_FREE_CELLS:
            break
        action = e2e_tutorial.gesture(dump)
        expect(action is not None, "step %d: nothing shows what to do: %s" % (step, dump["tutorial"]))
        lines = lines + action + ["wait 2500"]
    else:
        raise Failure("the full board never said so")
    expect("hud.storage" not in dump["ui"]["hud"]["buttons"], "the storage button is hidden: %s" % dump["ui"]["hud"])
    expect(dump["ui"]["message"]["button"] == "OK", "the button does not promise the storage: %s" % dump["ui"]["message"])
    expect("message.button" in dump["ui"]["pressable"], "the message's button can be pressed: %s" % dump["ui"]["pressable"])
    expect("hud.storage" not in dump["ui"]["pressable"], "a hidden button is not pressable: %s" % dump["ui"]["pressable"])
    e2e_tutorial.run_script(run, lines + ["press message.button", "wait 1000", "dump after.json"], content)
    after = run.dump("after.json")
    expect(not after["ui"]["storageIntro"] and after["ui"]["window"] != "window.storageintro",
           "the storage introduction stays shut without its button: %s" % after["ui"])
    expect(after["ui"]["message"] is None, "the message closed: %s" % after["ui"]["message"])


# Drags on the farm's open rows that do nothing, and one that swaps: (name, drag, the note's key or
# None, language). The wood at 4 2 onto the bush at 2 4, which never moves; the wood at 3 3 onto the
# chest at 3 5, still in the fog; the wood at 4 2 onto the stone at 0 3, a plain swap.
REFUSED_DRAGS = (
    ("fixed", "4 2 2 4", "Board Notes/DropRefused_Fixed", "en"),
    ("fog", "3 3 3 5", "Board Notes/DropRefused_Fog", "en"),
    ("fog-de", "3 3 3 5", "Board Notes/DropRefused_Fog", "de"),
    ("swap", "4 2 0 3", None, "en"),
)


def case_refused_drag(run):
    """A drop that does nothing says why over the board, briefly; a swap says nothing."""
    for name, drag, key, language in REFUSED_DRAGS:
        shot = "refused-%s-360x640.png" % name
        run_fresh(run, ["wait 300", "dump before.json", "drag " + drag, "wait 100", "dump during.json",
                        "screenshot " + shot, "wait 2000", "dump after.json"],
                  extra=("--level", e2e.FARM, "--no-spawners", "--size", "360x640", "--language", language))
        before, during, after = (run.dump(n + ".json") for n in ("before", "during", "after"))
        columns = [int(v) for v in drag.split()]
        source, target = (columns[0], columns[1]), (columns[2], columns[3])

        def ids(dump):
            cells = e2e.board(dump)
            return tuple(cells[cell]["CellItem"]["Id"] for cell in (source, target))
        expect(before["note"] is None, "%s: no note before the drag: %r" % (name, before["note"]))
        if key is None:
            expect(during["note"] is None, "%s: a swap says nothing: %r" % (name, during["note"]))
            expect(ids(during) == tuple(reversed(ids(before))), "%s: the two swapped: %s -> %s" %
                   (name, ids(before), ids(during)))
            continue
        wanted = e2e_language.table(language)[key]
        expect(during["note"] == wanted, "%s: the note says %r: %r" % (name, wanted, during["note"]))
        expect(ids(during) == ids(before), "%s: both items stay: %s -> %s" % (name, ids(before), ids(during)))
        expect(after["note"] is None, "%s: the note goes after a moment: %r" % (name, after["note"]))
        width, height = e2e.png_size(os.path.join(run.work, shot))
        expect((width, height) == (360, 640), "%s is %dx%d" % (shot, width, height))


def case_screenshots(run):
    """The first minute at a small and a large phone."""
    dialog, _ = e2e_story.first_dialog()
    phrases = len(dialog["Record"]["Phrases"])
    for size in ("360x640", "1080x1920"):
        lines = ["wait 1500", "screenshot first-minute-dialog-%s.png" % size]
        lines += ["press dialog.next", "wait 3000"] * phrases
        lines += ["screenshot first-minute-hand-%s.png" % size, "wait 40000",
                  "screenshot first-minute-%s.png" % size, "dump last.json"]
        run_fresh(run, lines, extra=("--size", size))
        dump = run.dump("last.json")
        expect(keeps_open_width(dump), "%s: the open board is in view: %s" % (size, dump["camera"]))
        run.keep_pictures([name % size for name in ("first-minute-dialog-%s", "first-minute-hand-%s",
                                                    "first-minute-%s")], tuple(int(n) for n in size.split("x")))


CASES = e2e.cases(globals())

if __name__ == "__main__":
    sys.exit(e2e.run_main(CASES, "onboarding-"))
