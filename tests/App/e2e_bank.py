#!/usr/bin/env python3
"""End-to-end runs of the bank: the test store, rewarded advertisements, bonuses, level-rise chests,
analytics and the retention gift, on the real game headless. One case per run:

    e2e_bank.py --game PATH --work DIR CASE

The case "screenshots" also refreshes the bank's pictures in docs/screenshots with --out.
"""
import glob
import json
import os
import shutil
import sqlite3
import sys

import e2e

from e2e import CONTENT, FARM, LEVEL, Failure, Run, expect, items, level_of

COIN, ENERGY_BALL = 3, 24
CHEST_STONE, CHEST_GOLD, CHEST_WOOD, JUG, SEEDS_BAG, CHEST_ENERGY = 17, 18, 19, 20, 21, 23
STONE = 1
CRASH_EXIT = 86
INITIAL_GEMS = 15
ECONOMY_LEVEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels", "economy.tmj")


def settings(run, **sections):
    data = os.path.join(run.work, "data")
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, "bank-settings.json"), "w") as f:
        json.dump(sections, f)


def stored(run, key):
    """A value of the device's key-value store, as the game left it."""
    # A level of one's own is saved in a slot of its own under the data folder.
    slots = glob.glob(os.path.join(run.work, "data", "custom-levels", "*", "prefs.sqlite"))
    path = slots[0] if slots else os.path.join(run.work, "data", "prefs.sqlite")
    with sqlite3.connect(path) as db:
        row = db.execute("SELECT value FROM entries WHERE key = ?", (key,)).fetchone()
    return None if row is None else row[0]


def log_text(run):
    with open(os.path.join(run.work, "data", "hearthly.log")) as f:
        return f.read()


def case_buy(run):
    run.script("bank-buy.txt")
    loading = run.dump("bank-loading.json")["ui"]["bank"]
    expect(loading is not None and loading["page"] == "Gems", "the gems counter opens the gem page: %s" % loading)
    expect(all(i["price"] == "..." and not i["buyEnabled"] for i in loading["items"]),
           "until the store is ready: placeholder prices, Buy disabled: %s" % loading["items"])
    opened = run.dump("bank-open.json")["ui"]["bank"]
    expect([i["price"] for i in opened["items"]] == ["0.99 USD", "4.99 USD", "9.99 USD"],
           "the store's prices: %s" % opened["items"])
    asked = run.dump("bank-asked.json")["ui"]
    expect(asked["store"] and "no real money" in asked["store"] and "4.99 USD" in asked["store"],
           "the test store asks: %s" % asked["store"])
    refused = run.dump("bank-refused.json")
    expect(refused["player"]["Gems"] == INITIAL_GEMS, "Cancel and Fail change nothing: %s" % refused["player"]["Gems"])
    expect(refused["records"]["Bonuses_1.07"] == [] and refused["records"]["TestStoreJournal"] == [],
           "no bonus, no transaction: %s" % refused["records"])
    bought = run.dump("bank-bought.json")
    expect(bought["player"]["Gems"] == INITIAL_GEMS + 280, "the pack's 280 gems: %s" % bought["player"]["Gems"])
    expect(bought["ui"]["window"] == "bonuses" and len(bought["records"]["Bonuses_1.07"]) == 1,
           "its bonus waits in the take-bonuses window: %s" % bought["ui"]["window"])
    expect(len(bought["records"]["Purchases_1.07"]["Granted"]) == 1 and bought["records"]["TestStoreJournal"] == [],
           "granted once and confirmed: %s" % bought["records"])
    expect(json.loads(stored(run, "PlayerInfo_1.07"))["Gems"] == INITIAL_GEMS + 280,
           "the gems were saved before the store was told")
    before = {p for p, _ in items(bought)}
    taken = run.dump("bank-taken.json")
    landed = sorted((i["Id"], level_of(i)) for p, i in items(taken) if p not in before)
    expect(landed == [(STONE, 2), (STONE, 2), (CHEST_WOOD, 1)], "the gifts are on the board: %s" % landed)
    expect(taken["records"]["Bonuses_1.07"] == [] and taken["ui"]["window"] is None, "the bonus is taken")


def case_nostore(run):
    settings(run, Store={"FailStartup": True})
    run.script("bank-nostore.txt")
    bank = run.dump("bank-nostore.json")["ui"]["bank"]
    expect(all(i["price"] == "..." and not i["buyEnabled"] for i in bank["items"]),
           "a store that failed to start: placeholders and no Buy: %s" % bank["items"])
    expect("Inapp initialization failed :" in log_text(run), "the failure is logged")


def case_crash(run):
    settings(run, Store={"ExitBeforeConfirm": True})
    first = run.game_run("--headless", "--level", LEVEL, "--data-dir", os.path.join(run.work, "data"),
                         "--script", os.path.join(os.path.dirname(LEVEL), "..", "scripts", "bank-crash.txt"))
    expect(first.returncode == CRASH_EXIT, "the first run stops between grant and confirm: %d\n%s" %
           (first.returncode, first.stderr))
    expect(not os.path.exists(os.path.join(run.work, "never.json")), "nothing ran after the stop")
    # The journal lives beside the ledger of its save slot.
    journals = glob.glob(os.path.join(run.work, "data", "custom-levels", "*", "teststore-journal.json"))
    expect(len(journals) == 1, "one journal, in the level's slot: %s" % journals)
    with open(journals[0]) as f:
        journal = json.load(f)
    expect([t["State"] for t in journal["Transactions"]] == ["Pending"], "the store still owes it: %s" % journal)
    expect(json.loads(stored(run, "PlayerInfo_1.07"))["Gems"] == INITIAL_GEMS + 50, "the grant was saved first")

    settings(run)
    # The player's own game has a ledger of its own, which never saw that grant: it is not given there.
    run.script("bank-restart.txt", level=None)
    main = run.dump("bank-restart.json")["records"]
    expect(main["TestStoreJournal"] == [] and main["Purchases_1.07"]["Granted"] == [],
           "the level's purchase is not granted in the player's game: %s" % main)
    run.script("bank-restart.txt")
    after = run.dump("bank-restart.json")
    records = after["records"]
    expect(records["TestStoreJournal"] == [], "redelivered and confirmed: %s" % records["TestStoreJournal"])
    expect(len(records["Bonuses_1.07"]) == 1, "one bonus, not two: %s" % records["Bonuses_1.07"])
    expect(len(records["Purchases_1.07"]["Granted"]) == 1, "one granted transaction")
    expect(json.loads(stored(run, "PlayerInfo_1.07"))["Gems"] == INITIAL_GEMS + 50, "the gems granted exactly once")
    expect("was granted already" in log_text(run), "the repeat is recognised")


def case_ads(run):
    run.script("bank-ads.txt")
    skipped = run.dump("ads-skipped.json")
    expect(skipped["records"]["AdsSystem"]["CoinsAdViewsCounter"] == 0 and skipped["records"]["Bonuses_1.07"] == [],
           "a skipped advertisement counts and grants nothing")
    expect(skipped["ui"]["bank"]["items"][0]["ad"] == "Watch 5/5", "five views left: %s" % skipped["ui"]["bank"])
    spent = run.dump("ads-spent.json")
    expect(spent["records"]["AdsSystem"]["CoinsAdViewsCounter"] == 5, "five watched")
    expect(len(spent["records"]["Bonuses_1.07"]) == 5, "five packs granted")
    first = spent["ui"]["bank"]["items"][0]
    expect(not first["adEnabled"] and first["ad"].count(":") == 2, "the market is used up, a countdown shows: %s" % first)
    back = run.dump("ads-back.json")
    expect(back["records"]["AdsSystem"]["CoinsAdViewsCounter"] == 0, "a day later the views are back")
    expect(back["ui"]["bank"]["items"][0]["adEnabled"] and back["ui"]["bank"]["items"][0]["ad"] == "Watch 5/5",
           "and the button with them: %s" % back["ui"]["bank"]["items"][0])


def case_levelup(run):
    run.script("bank-levelup.txt")
    before = {p for p, _ in items(run.dump("bank-levelup-open.json"))}
    after = run.dump("bank-levelup.json")
    landed = sorted((i["Id"], level_of(i)) for p, i in items(after) if p not in before)
    rewards = [x for x in landed if x[0] in (COIN, ENERGY_BALL)]
    chests = sorted(x[0] for x in landed if x[0] not in (COIN, ENERGY_BALL))
    expect(rewards == [(COIN, 2), (COIN, 2), (ENERGY_BALL, 2)], "the level-up rewards land: %s" % landed)
    random_chest = [c for c in chests if c in (CHEST_STONE, CHEST_WOOD, JUG, SEEDS_BAG)]
    expect(len(chests) == 3 and CHEST_GOLD in chests and CHEST_ENERGY in chests and len(random_chest) == 1,
           "three chests beside them (a random one, gold, energy): %s" % landed)


def write_script(run, name, lines):
    with open(os.path.join(run.work, name), "w") as f:
        f.write("\n".join(lines) + "\n")
    return name


def case_analytics(run):
    run.script("bank-levelup.txt")
    # The farm's story: its first dialog opens and, tapped through, finishes and opens the first task.
    with open(os.path.join(CONTENT, "tasks", "Farm.json")) as f:
        graph = json.load(f)
    dialog = next(n for n in graph["Nodes"] if n["Record"].get("IsFirstTask") and n["Kind"] == "DialogConfig")
    story = ["wait 1500"] + ["press dialog.next"] * len(dialog["Record"]["Phrases"]) + ["wait 1500"]
    run.script(write_script(run, "analytics-story.txt", story), level=None, folder=run.work)
    # A hungry dog fed its bread on the economy's map.
    feed = ["wait 300", "away 200", "wait 1500", "tap 1 0", "wait 400", "press character.feed", "wait 2500"]
    run.script(write_script(run, "analytics-feed.txt", feed), level=ECONOMY_LEVEL, folder=run.work)
    path = os.path.join(run.work, "data", "analytics.jsonl")
    with open(path) as f:
        lines = [json.loads(line) for line in f]
    expect(lines, "the analytics file has lines")
    expect(all(list(l.keys()) == ["time", "seq", "session", "section", "type", "text"] for l in lines),
           "each line: time, sequence, session, section, type, text: %s" % lines[0])
    sessions = list(dict.fromkeys(l["session"] for l in lines))
    expect(len(sessions) == 3, "three runs, three sessions: %s" % sessions)
    for session in sessions:
        seqs = [l["seq"] for l in lines if l["session"] == session]
        expect(seqs == list(range(1, len(seqs) + 1)), "sequence numbers count up within a session: %s" % seqs)
    texts = {(l["section"], l["type"], l["text"]) for l in lines}
    # A fresh game's first nodes are born open, so the first open heard is the task after the dialog.
    first_task = dialog["NextNodes"][0]
    for event in [("SceneGraph", "Finish", dialog["Name"] + "_finish"),
                  ("SceneGraph", "Open", first_task + "_open"), ("Monetization", "Feeding", "Feed character")]:
        expect(event in texts, "the analytics file holds %s: %s" % (event, sorted(texts)))
    expect(any(l["section"] == "Attribution" and l["type"] == "Connect" for l in lines),
           "the attribution service is told about the start")
    # Tasks, feeding and the storage slot send their events from the services that own them.
    events = [(l["section"], l["type"]) for l in lines if l["section"] in ("SceneGraph", "Monetization")]
    for section, kind in events:
        expect((section, kind) in {("SceneGraph", "Open"), ("SceneGraph", "Finish"), ("Monetization", "Feeding"),
                                   ("Monetization", "Storehouse")}, "a known game event: %s %s" % (section, kind))


def case_retention(run):
    os.makedirs(os.path.join(run.work, "data", "Saves", "1.06"))
    run.script("bank-retention.txt")
    opened = run.dump("retention-open.json")
    expect(opened["ui"]["retention"] is True, "an earlier version's saves: the gift is offered")
    taken = run.dump("retention-taken.json")
    expect(taken["ui"]["retention"] is False and taken["player"]["Gems"] == INITIAL_GEMS + 2500,
           "taken: 2500 gems: %s" % taken["player"]["Gems"])
    expect(stored(run, "RetentionBonus _1.07") == 1 and
           json.loads(stored(run, "PlayerInfo_1.07"))["Gems"] == INITIAL_GEMS + 2500,
           "the key and the gems are stored together")
    run.script("bank-fresh.txt")
    expect(run.dump("retention-fresh.json")["ui"]["retention"] is False, "offered once only")
    # A fresh data folder never sees it.
    shutil.rmtree(os.path.join(run.work, "data"))
    run.script("bank-fresh.txt")
    expect(run.dump("retention-fresh.json")["ui"]["retention"] is False, "a fresh install never sees it")
    expect(stored(run, "RetentionBonus _1.07") == 0, "and never will")


SCREENSHOTS = ["bank", "test-store", "advertisement", "take-bonuses"]


def case_screenshots(run):
    for name in SCREENSHOTS:
        shutil.rmtree(os.path.join(run.work, "data"), ignore_errors=True)
        run.script("screenshot-%s.txt" % name, level=FARM)
        run.keep_pictures([name], (540, 960))


CASES = e2e.cases(globals())


if __name__ == "__main__":
    sys.exit(e2e.run_main(CASES, "bank-"))
