#!/usr/bin/env python3
"""End-to-end runs of saving: the real game headless on the playground level, stopped and started
again on the same data folder. One case per run:

    e2e_save.py --game PATH --work DIR CASE [--rounds N]

The case "kill" stops the game with SIGKILL at random moments; scripts/killtest.sh runs it for
thousands of rounds.
"""
import datetime
import glob
import json
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402
from e2e import (APPLE, APPLE_WORKSHOP, FARM, HERE, LEVEL, LOG, WORKSHOP, Failure, attribute, board,  # noqa: E402
                 house, level_of, save_folder, write_script,
                 expect, items)

START = "2025-01-01T12:00:00+00:00"


def at(seconds):
    """The default start of the virtual clock plus some seconds, as --clock takes it."""
    moment = datetime.datetime(2025, 1, 1, 12, 0, 0) + datetime.timedelta(seconds=seconds)
    return moment.strftime("%Y-%m-%dT%H:%M:%S") + "+00:00"


def saved_state(dump):
    """What a save point holds: the board and the counters, the moment of writing aside."""
    player = dict(dump["player"])
    player.pop("SaveTime", None)
    return json.dumps({"grid": dump["grid"], "player": player}, sort_keys=True)


def board_file(run):
    return os.path.join(save_folder(run), "Saves", "1.07", "Farm.json")


def leftovers(run):
    """Temporary files and stores moved aside: neither may ever be found."""
    found = []
    for root, _, files in os.walk(os.path.join(run.work, "data")):
        found += [os.path.join(root, f) for f in files if ".tmp-" in f or "sqlite.broken" in f]
    return found


# --- the cases ------------------------------------------------------------------------------------

def case_restart(run):
    run.script(write_script(run, "play.txt", ["drag 0 0 1 0", "wait 500", "drag 0 2 3 3", "wait 300",
                                              "cheat coins 7", "dump played.json"]))
    run.script(write_script(run, "again.txt", ["wait 100", "dump again.json"]))
    played, again = run.dump("played.json"), run.dump("again.json")
    expect(saved_state(played) == saved_state(again),
           "a quit and a start give the same board and counters:\n%s\n%s" % (saved_state(played), saved_state(again)))
    expect(items(again, LOG, 2) and items(again, LOG, 1) == [], "the merged log came back")
    # The shipped game's own save is never touched by a level of one's own.
    expect(not os.path.exists(os.path.join(run.work, "data", "Saves")), "the shipped scene's save stays as it was")
    expect(leftovers(run) == [], "no temporary file is left: %s" % leftovers(run))


def workshop(dump):
    orchard = items(dump, APPLE_WORKSHOP)
    expect(len(orchard) == 1, "one orchard on the board, found %d" % len(orchard))
    return attribute(orchard[0][1], WORKSHOP)


def case_timeaway(run):
    # The orchard starts producing (20 s) at about 0.5 s into the run.
    run.script(write_script(run, "make.txt", ["drag 0 2 1 2", "wait 500", "dump made.json"]))
    made = workshop(run.dump("made.json"))
    expect(made["State"] == 1 and 18 <= made["RemainUpgradeTime"] <= 20, "the orchard produces: %s" % made)

    # Ten seconds later by the clock: the time away is counted.
    run.script(write_script(run, "look.txt", ["wait 100", "dump later.json"]), "--clock", at(10))
    later = workshop(run.dump("later.json"))
    expect(later["State"] == 1 and 8 <= later["RemainUpgradeTime"] <= 11,
           "ten seconds away count: %s (was %s)" % (later, made))

    # A minute later the step is done: a tap (the first one selects) brings the apples, and the tap's energy is spent.
    run.script(write_script(run, "harvest.txt", ["wait 100", "tap 1 2", "wait 300", "tap 1 2", "wait 1500",
                                                    "dump harvest.json"]),
               "--clock", at(60))
    harvest = run.dump("harvest.json")
    expect(len(items(harvest, APPLE)) == 2, "the orchard ran on while away: two apples, found %d" %
           len(items(harvest, APPLE)))
    spent = harvest["player"]["Energy"]
    expect(spent < 100, "the tap cost energy: %s" % spent)

    # An hour later the energy has filled up again; a clock set back changes nothing.
    run.script(write_script(run, "rest.txt", ["wait 100", "dump rest.json"]), "--clock", at(3660))
    expect(run.dump("rest.json")["player"]["Energy"] == 100, "energy refills while away")
    run.script(write_script(run, "back.txt", ["wait 100", "dump back.json"]), "--clock", at(-86400))
    back = run.dump("back.json")
    expect(back["player"]["Energy"] == 100 and len(items(back, APPLE)) == 2, "a clock set back loses nothing")


ECONOMY_LEVEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels", "economy.tmj")
POT, BREAD = 37, 38


def case_farm(run):
    """An upgrading house and a cooking pot run on after a restart; the time away is counted once."""
    def play(name, lines, *extra):
        run.script(write_script(run, name, lines), *extra, level=ECONOMY_LEVEL)

    play("start.txt", ["wait 300", "cheat house CowFarm 0", "cheat upgrade CowFarm 100", "press hud.pot", "wait 400",
                       "press recipes.cook", "wait 500", "dump started.json"])
    started = run.dump("started.json")
    pot, cow = started["records"]["Pots_1.07"][0], house(started, "CowFarm")
    expect(pot["IsCooking"] and cow["upgrading"], "the pot cooks and the cow farm is built: %s %s" % (pot, cow))

    # Half a minute later by the clock (the first run ended about a second and a half in).
    play("later.txt", ["wait 1000", "dump later.json"], "--clock", at(30))
    later = run.dump("later.json")
    cooking = later["records"]["Pots_1.07"]
    expect(len(cooking) == 1 and cooking[0]["IsCooking"], "the pot still cooks after the restart: %s" % cooking)
    gone = pot["RemainUpgradeTime"] - cooking[0]["RemainUpgradeTime"]
    expect(26 <= gone <= 31, "the time away comes off the cooking once: %d s (%s)" % (gone, cooking[0]))
    cow_later = house(later, "CowFarm")
    gone = cow["remaining"] - cow_later["remaining"]
    expect(cow_later["upgrading"] and 26 <= gone <= 31, "and off the upgrade once: %d s (%s)" % (gone, cow_later))
    # Time away in play as well, through the same path: counted once more, not twice.
    play("away.txt", ["wait 300", "away 20", "wait 1000", "dump away.json"], "--clock", at(60))
    away = run.dump("away.json")
    gone = cow_later["remaining"] - house(away, "CowFarm")["remaining"]
    expect(47 <= gone <= 54, "a restart half a minute on and 20 s away: %d s (%s)" % (gone, house(away, "CowFarm")))

    # An hour later: the dish is done where the pot stood, and the cow farm stands.
    play("done.txt", ["wait 2500", "dump done.json"], "--clock", at(3600))
    done = run.dump("done.json")
    breads = len(items(started, BREAD))
    expect(items(done, POT) == [] and len(items(done, BREAD)) == breads + 1,
           "the dish is done: %s" % items(done, BREAD))
    cow_done = house(done, "CowFarm")
    expect(not cow_done["upgrading"] and cow_done["level"] == 1, "the upgrade finished while away: %s" % cow_done)
    play("again.txt", ["wait 500", "dump again.json"], "--clock", at(3700))
    again = run.dump("again.json")
    expect(len(items(again, BREAD)) == breads + 1 and house(again, "CowFarm")["level"] == 1, "and stays so")


def case_gems(run):
    """Gems bought survive a restart, with their transaction granted once and its gifts taken."""
    run.script("bank-buy.txt")
    bought = run.dump("bank-taken.json")
    run.script(write_script(run, "look.txt", ["wait 2500", "dump look.json"]), "--clock", at(60))
    look = run.dump("look.json")
    expect(look["player"]["Gems"] == bought["player"]["Gems"] == 15 + 280,
           "the bought gems are there after a restart: %s" % look["player"]["Gems"])
    records = look["records"]
    expect(len(records["Purchases_1.07"]["Granted"]) == 1 and records["TestStoreJournal"] == [] and
           records["Bonuses_1.07"] == [], "granted once, confirmed, its bonus taken: %s" % records)
    expect(saved_state(look) == saved_state(bought) or
           sorted(json.dumps(i, sort_keys=True) for _, i in items(look)) ==
           sorted(json.dumps(i, sort_keys=True) for _, i in items(bought)), "the gifts are still on the board")


def case_ads(run):
    """A watched advertisement and its untaken bonus survive a restart; a day later the view is back."""
    run.script(write_script(run, "watch.txt", ["press hud.coins", "press bank.item.0.ad", "wait 5100",
                                               "press ad.close", "wait 200", "dump watched.json"]))
    watched = run.dump("watched.json")["records"]
    expect(watched["AdsSystem"]["CoinsAdViewsCounter"] == 1 and len(watched["Bonuses_1.07"]) == 1,
           "one view counted, its pack waiting: %s" % watched)
    run.script(write_script(run, "later.txt", ["wait 500", "dump later.json"]), "--clock", at(60))
    later = run.dump("later.json")["records"]
    expect(later["AdsSystem"] == watched["AdsSystem"] and len(later["Bonuses_1.07"]) == 1,
           "the view and the bonus after a restart: %s" % later)
    run.script(write_script(run, "day.txt", ["wait 500", "dump day.json"]), "--clock", at(90000))
    day = run.dump("day.json")["records"]
    expect(day["AdsSystem"]["CoinsAdViewsCounter"] == 0, "restored a day later, the period has run out: %s" % day)


def case_tasks(run):
    """An executed task stays executed after a restart, its dialog done; the next one stays open."""
    import e2e_story
    dialog, first_task = e2e_story.first_dialog()
    lines = e2e_story.through_first_dialog(len(dialog["Record"]["Phrases"]))
    lines += ["dump opened.json", "drag %d %d %d %d" % (e2e_story.LOG_FROM + e2e_story.LOG_ONTO), "wait 2000",
              "press taskready.execute", "wait 2500", "dump executed.json"]
    e2e_story.run_lines(run, "task.txt", lines)
    opened = e2e_story.task(run.dump("opened.json"), first_task)
    expect(opened is not None and opened["open"] and not opened["executed"], "the first task opens: %s" % opened)
    executed = e2e_story.task(run.dump("executed.json"), first_task)
    expect(executed["executed"] and not executed["done"], "executed, rewards waiting: %s" % executed)

    e2e_story.run_lines(run, "again.txt", ["wait 2500", "dump again.json"], "--clock", at(120))
    again = run.dump("again.json")
    state = e2e_story.task(again, first_task)
    expect(state is not None and state["open"] and state["executed"] and not state["done"],
           "the task is still executed after a restart: %s" % again["tasks"])
    expect(e2e_story.task(again, dialog["Name"]) is None and again["dialog"] is None,
           "the first dialog stays done: %s" % again["dialog"])


# A save folder as the game of data version 1.07 wrote it on the farm, after 100 minutes of the story
# by the autoplayer (seed 5) and a second run that bought a gem pack, watched an advertisement and
# left its bonus, started cooking and a 10-hour upgrade of the cow farm; its store was then vacuumed.
OLD_SAVE = os.path.join(HERE, "saves", "farm-1.07")
OLD_SAVE_TIME = datetime.datetime(2025, 1, 1, 13, 45, 13)
# Records whose countdowns and save times move on with every save point; every other key of the
# store must come back exactly as it was.
MOVING_RECORDS = {"Buildings_1.07", "FeedingSystem", "GridRevision_Farm_1.07", "PlayerInfo_1.07", "Pots_1.07"}


def store_rows(path):
    import sqlite3
    connection = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        return {key: (kind, value) for key, kind, value in connection.execute("SELECT key, kind, value FROM entries")}
    finally:
        connection.close()


def case_oldsave(run):
    """An old save folder loads whole: board, counters, tasks, houses, storage, feeding, pot, purchases."""
    data = os.path.join(run.work, "data")
    shutil.copytree(OLD_SAVE, data)
    # Read from a copy of its own: opening a store beside the fixture would leave files there.
    saved_store = os.path.join(run.work, "saved.sqlite")
    shutil.copyfile(os.path.join(OLD_SAVE, "prefs.sqlite"), saved_store)
    saved = store_rows(saved_store)
    with open(os.path.join(OLD_SAVE, "Saves", "1.07", "Farm.json")) as f:
        saved_board = json.load(f)
    # Seven seconds after the last save point; the focus lost for a second writes every record back.
    clock = (OLD_SAVE_TIME + datetime.timedelta(seconds=7)).strftime("%Y-%m-%dT%H:%M:%S") + "+00:00"
    run.script(write_script(run, "old.txt", ["wait 1000", "away 1", "wait 500", "dump old.json"]), "--clock", clock,
               level=None)
    old = run.dump("old.json")

    player = old["player"]
    expect((player["Coins"], player["Gems"], player["PlayerLevel"], player["XP"], player["TmpXp"]) == (209, 315, 7, 270, 5)
           and player["Energy"] >= 161.8, "the counters: %s" % player)

    cells = board(old)
    expect(len(cells) == len(saved_board) == 99 and len(items(old)) == 93, "the whole board: %d cells, %d items" %
           (len(cells), len(items(old))))
    for cell in saved_board:
        at = (cell["Column"], cell["Row"])
        loaded = cells[at]
        was, now = cell.get("CellItem"), loaded.get("CellItem")
        expect((cell["IsLocked"], cell["OpenLevel"]) == (loaded["IsLocked"], loaded["OpenLevel"]) and
               (was is None) == (now is None) and
               (was is None or (was["Id"], level_of(was)) == (now["Id"], level_of(now))),
               "cell %s as saved: %s, loaded: %s" % (at, was, now))
    expect(cells[(0, 0)]["CellItem"]["Id"] == 1001, "the sheriff stands at (0, 0)")

    # The story: 27 tasks and 9 dialogs done, the brickworks open.
    expect([(t["name"], t["open"], t["executed"], t["done"]) for t in old["tasks"]] ==
           [("T28_Brickworks", True, False, False)] and old["dialog"] is None,
           "only the brickworks task is open: %s %s" % (old["tasks"], old["dialog"]))

    houses = {h["house"]: h for h in old["houses"]}
    expect(sorted(houses) == ["ChickenCoop", "CowFarm", "FishFarm", "SheriffHouse", "Storage"] and
           all(h["level"] == 1 for h in houses.values()), "five houses at level 1: %s" % houses)
    cow = houses["CowFarm"]
    expect(cow["upgrading"] and 35980 <= cow["remaining"] <= 35999 and
           not any(h["upgrading"] for name, h in houses.items() if name != "CowFarm"),
           "the cow farm's 10-hour upgrade runs on: %s" % cow)

    records = old["records"]
    storage = records["Storehouse_1.07"]
    expect(len(storage) == 7 and storage == json.loads(saved["Storehouse_1.07"][1]),
           "the storage's seven items: %s" % storage)
    feeding = records["FeedingSystem"]
    expect([(c["CurrentDish"] or {}).get("ItemId") for c in feeding] == [38, 38, 38, 41, None] and
           [c["IsHungry"] for c in feeding] == [True, True, True, True, False],
           "four hungry characters and their dishes: %s" % feeding)
    pots = records["Pots_1.07"]
    expect(len(pots) == 1 and pots[0]["IsCooking"] and pots[0]["Recipe"]["Result"] == 43 and
           100 <= pots[0]["RemainUpgradeTime"] <= 118 and sorted(pots[0]["Elements"]) == ["Fish", "Wheat"],
           "the pot cooks on: %s" % pots)
    expect(records["Purchases_1.07"] == {"Granted": ["test1735739100000-5eff7a0b-1"]} and
           records["TestStoreJournal"] == [] and
           records["Bonuses_1.07"] == [{"bankItemType": 1, "BonusItems": [{"ItemId": 3, "Level": 2, "Count": 3}]}] and
           records["AdsSystem"]["CoinsAdViewsCounter"] == 1,
           "the granted pack, the advertisement's untaken bonus: %s" % {k: records[k] for k in
                                                                        ("Purchases_1.07", "TestStoreJournal",
                                                                         "Bonuses_1.07", "AdsSystem")})

    # Every record was written back: nothing lost, nothing reset to a default.
    after = store_rows(os.path.join(data, "prefs.sqlite"))
    expect(set(after) == set(saved), "the same keys: lost %s, new %s" % (set(saved) - set(after), set(after) - set(saved)))
    changed = sorted(key for key in saved if key not in MOVING_RECORDS and after[key] != saved[key])
    expect(changed == [], "records changed by a load and a quit: %s" % {k: (saved[k], after[k]) for k in changed})


def case_garbage(run):
    # The first change writes the board file.
    run.script(write_script(run, "fresh.txt", ["wait 100", "dump fresh.json", "drag 0 0 3 3", "wait 200"]))
    fresh = run.dump("fresh.json")
    path = board_file(run)
    with open(path, "wb") as f:
        f.write(b"\x00[{garbage")
    result = run.script(write_script(run, "after.txt", ["wait 100", "dump after.json"]))
    after = run.dump("after.json")
    expect(after["grid"] == fresh["grid"], "a garbage board file gives the level as imported")
    aside = glob.glob(path + ".broken-*")
    expect(len(aside) == 1, "the garbage is kept aside: %s" % aside)
    with open(aside[0], "rb") as f:
        expect(f.read() == b"\x00[{garbage", "kept as it was")
    expect((result.stdout + result.stderr).count("Unable to deserialize grid.") == 1, "one log line:\n%s" %
           (result.stdout + result.stderr))


def log_at_start(dump):
    """Where the moving log stands: "A" on (0, 0), "B" on (3, 3)."""
    cells = board(dump)
    return "A" if cells[(0, 0)].get("CellItem") else "B"


def kill_script(run, steps, rng, start_key, coins):
    """Moves of a log between (0, 0) and (3, 3) and counter changes, each followed by a dump. Returns
    the script and every state (log place, coins) the game passes through between commands."""
    here, there = ((0, 0), (3, 3)) if start_key == "A" else ((3, 3), (0, 0))
    key = start_key
    states = {(key, coins)}
    lines = ["dump state-start.json"]
    for step in range(steps):
        if rng.random() < 0.5:
            lines.append("drag %d %d %d %d" % (here + there))
            here, there = there, here
            key = "B" if key == "A" else "A"
        else:
            amount = rng.randint(1, 9)
            lines.append("cheat coins %d" % amount)
            coins += amount
        states.add((key, coins))
        lines.append("wait %d" % rng.choice([0, 20, 60, 120]))
        lines.append("dump state-%04d.json" % step)
    return write_script(run, "kill.txt", lines), states


def case_kill(run):
    rounds = run.options.rounds
    seed = run.options.seed if run.options.seed is not None else int(time.time())
    rng = random.Random(seed)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    data = os.path.join(run.work, "data")
    check = write_script(run, "check.txt", ["dump restored.json"])
    run.script(check)
    current = run.dump("restored.json")
    grids = {log_at_start(current): current["grid"]}
    rest = {k: v for k, v in current["player"].items() if k not in ("SaveTime", "Coins")}
    for round_number in range(rounds):
        for old in glob.glob(os.path.join(run.work, "state-*.json")):
            os.remove(old)
        script, states = kill_script(run, 400, rng, log_at_start(current), current["player"]["Coins"])
        process = subprocess.Popen([run.game, "--headless", "--no-spawners", "--level", LEVEL, "--data-dir", data, "--script", script],
                                   cwd=run.work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        time.sleep(rng.uniform(0.2, 1.2))
        process.send_signal(signal.SIGKILL)
        process.wait()
        for path in glob.glob(os.path.join(run.work, "state-*.json")):
            with open(path) as f:
                dump = json.load(f)  # dumps are written atomically: never cut off
            grids.setdefault(log_at_start(dump), dump["grid"])
        run.script(check)
        current = run.dump("restored.json")
        key, coins = log_at_start(current), current["player"]["Coins"]
        where = "round %d (seed %d)" % (round_number, seed)
        expect((key, coins) in states, "%s: log %s with %d coins is no state the game passed through" %
               (where, key, coins))
        expect(grids.setdefault(key, current["grid"]) == current["grid"], "%s: the board is a mix" % where)
        player = {k: v for k, v in current["player"].items() if k not in ("SaveTime", "Coins")}
        expect(player == rest, "%s: the counters changed: %s" % (where, player))
        expect(leftovers(run) == [], "%s: left behind: %s" % (where, leftovers(run)))
    print("kill: %d rounds, seed %d" % (rounds, seed))


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_listening(port, server, seconds=30):
    """Until the server takes connections: a loaded machine may take a while to start it."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        expect(server.poll() is None, "the server exited with %s" % server.returncode)
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    raise Failure("the server does not listen on port %d" % port)


class SlowLink:
    """A TCP relay in front of the server that holds every answer for a while: a slow network.
    The game's waits at launch run on its virtual clock, which must not outrun such a link."""

    def __init__(self, upstream_port, delay):
        self.upstream_port, self.delay = upstream_port, delay
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            upstream = socket.create_connection(("127.0.0.1", self.upstream_port))
            threading.Thread(target=self.pump, args=(client, upstream, 0), daemon=True).start()
            threading.Thread(target=self.pump, args=(upstream, client, self.delay), daemon=True).start()

    @staticmethod
    def pump(source, target, delay):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                time.sleep(delay)  # the latency itself, not a wait for something
                target.sendall(data)
        except OSError:
            pass
        for end in (source, target):
            try:
                end.shutdown(2)
            except OSError:
                pass

    def close(self):
        self.listener.close()


def case_server(run, delay=0.0):
    """A run against a local server, then a new data folder with the same account (the device id
    carried over, nothing else): the board comes back from the server. With a delay, every answer
    of the server comes that much late."""
    expect(run.options.server_binary, "the server cases need --server-binary")
    server_binary = os.path.abspath(run.options.server_binary)
    key = "e2e%016x" % random.getrandbits(64)
    port = free_port()
    env = dict(os.environ, HEARTHLY_SERVER_KEY=key, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    server = subprocess.Popen([server_binary, "--port", str(port), "--db", os.path.join(run.work, "server.sqlite")],
                              cwd=run.work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    link = None
    try:
        wait_listening(port, server)
        if delay > 0:
            link = SlowLink(port, delay)
            port = link.port
        url = "http://127.0.0.1:%d" % port
        played = write_script(run, "play.txt", ["drag 0 0 3 3", "wait 300", "cheat coins 5", "dump played.json"])
        first = run.game_run("--headless", "--no-spawners", "--level", LEVEL, "--data-dir", os.path.join(run.work, "data"),
                             "--server", url, "--script", played, env=env)
        expect(first.returncode == 0, "the first run: %s %s" % (first.stdout, first.stderr))
        expect("Authenticated with Device ID" in first.stdout, "the game logs in: %s" % first.stdout)
        # The second install: the same account, nothing else of the first one.
        device = e2e.install_again(run)
        look = write_script(run, "look.txt", ["wait 100", "dump back.json"])
        second = run.game_run("--headless", "--no-spawners", "--level", LEVEL, "--data-dir", os.path.join(run.work, "again"),
                              "--server", url, "--script", look, env=env)
        expect(second.returncode == 0, "the second run: %s %s" % (second.stdout, second.stderr))
        expect(device not in first.stdout + first.stderr + second.stdout + second.stderr,
               "the device id is never logged")
        back, before = run.dump("back.json"), run.dump("played.json")
        expect(back["grid"] == before["grid"], "the board comes back from the server:\nfirst run: %s\nsecond run: %s" %
               (first.stdout + first.stderr, second.stdout + second.stderr))
        expect(back["player"]["Coins"] == before["player"]["Coins"], "and the counters with it")
    finally:
        if link:
            link.close()
        server.kill()
        server.wait()


def case_slowserver(run):
    """The same with half a second's delay on every answer: far more than the launch used to wait in frames."""
    case_server(run, delay=0.5)


def case_ownmap(run):
    """The content's own map given as a level plays without the story, so it is not the player's game:
    it neither reads nor writes the player's save."""
    run.script(write_script(run, "story.txt", ["wait 1500", "dump story.json"]), level=None)
    store = os.path.join(run.work, "data", "prefs.sqlite")
    with open(store, "rb") as f:
        before = f.read()
    board_files = sorted(glob.glob(os.path.join(run.work, "data", "Saves", "*", "*.json")))
    boards = [open(path).read() for path in board_files]
    run.script(write_script(run, "farm.txt", ["wait 1500", "cheat coins 77", "wait 300", "dump farm.json"]), level=FARM)
    expect(run.dump("farm.json")["player"]["Coins"] >= 77, "the level played")
    with open(store, "rb") as f:
        expect(f.read() == before, "the player's store is left as it was")
    expect([open(path).read() for path in board_files] == boards, "and so are the player's boards")
    slots = glob.glob(os.path.join(run.work, "data", "custom-levels", "farm-*", "Saves", "*", "*.json"))
    expect(len(slots) == 1, "the level saves in a slot of its own: %s" % slots)


def custom_level_slot(level):
    """The folder name the game gives a --level game: the map's name and a hash of its full path."""
    full = os.path.realpath(level)
    value = 14695981039346656037
    for byte in full.encode():
        value = ((value ^ byte) * 1099511628211) % (1 << 64)
    return "%s-%s" % (os.path.splitext(os.path.basename(level))[0], ("%016x" % value)[:8])


def case_nostore(run):
    """A store that can not be opened: the game plays, the player is told once that nothing is saved,
    and no board file is written for a game whose counters could not be kept."""
    slot = os.path.join(run.work, "data", "custom-levels", custom_level_slot(LEVEL))
    os.makedirs(os.path.join(slot, "prefs.sqlite"))  # a folder where the store's file should be
    run.script(write_script(run, "play.txt", ["wait 500", "drag 0 0 1 0", "wait 1500", "dump told.json",
                                              "press message.button", "wait 300", "drag 1 0 0 0", "wait 1500",
                                              "dump again.json"]))
    told, again = run.dump("told.json"), run.dump("again.json")
    expect(told["ui"]["message"] and told["ui"]["message"]["caption"] == "Progress not saved",
           "the player is told: %s" % told["ui"]["message"])
    expect(again["ui"]["message"] is None, "once: %s" % again["ui"]["message"])
    expect(not glob.glob(os.path.join(slot, "Saves", "*", "*.json")), "no board file without its counters")


def case_brokenpipe(run):
    """Output into a pipe nobody reads any more fails those writes; the game plays and saves on."""
    script = write_script(run, "play.txt", ["drag 0 0 1 0", "wait 300", "dump played.json"])
    reader, writer = os.pipe()
    os.close(reader)
    try:
        result = subprocess.run([run.game, "--headless", "--level", LEVEL, "--no-spawners", "--data-dir",
                                 os.path.join(run.work, "data"), "--script", script],
                                cwd=run.work, stdout=writer, stderr=writer, timeout=300)
    finally:
        os.close(writer)
    expect(result.returncode == 0, "hearthly exited with %d writing into a closed pipe" % result.returncode)
    expect(items(run.dump("played.json"), LOG, 2), "the run went on to its end")


CASES = e2e.cases(globals())


def arguments(parser):
    parser.add_argument("--rounds", type=int, default=30)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--server-binary", help="hearthly-server, for the cases server and slowserver")


if __name__ == "__main__":
    sys.exit(e2e.run_main(CASES, arguments=arguments))
