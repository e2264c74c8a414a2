#!/usr/bin/env python3
"""End-to-end runs of the languages on the real game at the phone's 360 x 640: every window walked in
each language with no text overflowing its box, the choice in the settings surviving a restart, and
the pictures of the German and Russian dialog, task strip and bank. One case per run:

    e2e_language.py --game PATH --work DIR CASE

The case "screenshots" refreshes docs/screenshots with --out.
"""
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import e2e  # noqa: E402
import e2e_story  # noqa: E402
from e2e import FARM, Failure, expect  # noqa: E402
from e2e_living import write_level  # noqa: E402

ECONOMY = os.path.join(HERE, "levels", "economy.tmj")
PHONE = (360, 640)
# The other sizes every text is measured at.
SIZES = ((540, 960), (1080, 1920))


def table(code):
    """The shipped table of a language: key -> text (escapes read back)."""
    texts = {}
    with open(os.path.join(e2e.CONTENT, "texts", code + ".txt"), encoding="utf-8") as f:
        for line in f.read().splitlines()[1:]:
            if "\\" in line:
                key, text = line.split("\\", 1)
                texts[key] = text.replace("\\n", "\n").replace("\\\\", "\\")
    return texts


def size_args(size):
    return ("--size", "%dx%d" % size)


def walks(size=PHONE):
    """Each walk: (name, level, content, script lines). "look NAME" dumps (and shoots) the screen.
    A level of None plays the shipped farm and its story; content "story" is the shipped story with
    the HUD left usable by its first steps."""
    # The sheriff's house, at (270, 667) on the 540 x 960 window.
    house = "tap px %d %d" % (round(270 * size[0] / 540), round(667 * size[1] / 960))
    phrases = len(e2e_story.first_dialog()[0]["Record"]["Phrases"])
    return [
        ("hud", FARM, None, ["wait 500", "look hud"]),
        ("info", FARM, None, ["tap 4 3", "wait 1200", "look info-panel", "press panel.info.button", "wait 800",
                              "look merge-chain"]),
        ("message", FARM, None, ["tap 4 4", "tap 4 4", "wait 1200", "look game-message"]),
        ("levelup", FARM, None, ["cheat xp 5", "wait 1500", "look level-up"]),
        ("bank", FARM, None, ["press hud.gems", "wait 2000", "look bank", "press bank.page.1", "wait 600",
                              "look bank-page1", "press bank.page.2", "wait 600", "look bank-page2"]),
        ("store", FARM, None, ["press hud.gems", "wait 2000", "press bank.item.1.buy", "wait 400", "look test-store"]),
        ("ad", FARM, None, ["press hud.energy", "press bank.item.0.ad", "wait 1500", "look advertisement"]),
        ("bonuses", FARM, None, ["press hud.gems", "wait 2000", "press bank.item.2.buy", "press store.buy", "wait 500",
                                 "look take-bonuses"]),
        ("settings", FARM, None, ["press hud.settings", "wait 700", "look menu", "press menu.language", "wait 500",
                                  "look language"]),
        ("storage", FARM, None, ["press hud.storage", "wait 700", "look storage"]),
        ("house", FARM, None, ["cheat house SheriffHouse 3", "cheat house FishFarm 1", "cheat house ChickenCoop 7",
                               "cheat house Storage 0", "cheat upgrade Storage 600", "wait 200", "away 100",
                               house, "wait 1300", "look house-panel"]),
        ("recipes", ECONOMY, None, ["wait 300", "press hud.pot", "wait 600", "look recipes"]),
        ("hungry", ECONOMY, None, ["wait 300", "away 200", "wait 1500", "tap 1 0", "wait 1300", "look hungry-character"]),
        # The falling stars' panels, the longest item texts, one star of each level.
        ("stars", "stars", None, [line for column in range(4) for line in
                                  ("tap %d 0" % column, "wait 1200", "look star-%d" % (column + 1))]),
        # The apple trees merged into an orchard with no energy left: the message's button.
        ("noenergy", "orchard", "noenergy", ["drag 0 1 1 1", "wait 21000", "tap 1 1", "wait 1500", "look no-energy"]),
        ("story", None, "story", ["wait 1500", "look dialog"] + ["press dialog.next"] * phrases +
         ["wait 2000", "look task-strip", "press hud.tasks", "wait 800", "look tasks-window"]),
    ]


def play(run, walk, language, shots=False, data=None, size=PHONE):
    """Runs one walk in a language at a window size; returns {look name: dump}."""
    name, level, content, lines = walk
    script = []
    looks = []
    for line in lines:
        if line.startswith("look "):
            look = line[5:]
            looks.append(look)
            if shots:
                script.append("screenshot %s-%s.png" % (look, language))
            script.append("dump %s-%s.json" % (look, language))
        else:
            script.append(line)
    extra = list(size_args(size)) + ["--language", language, "--no-spawners"]
    if content == "story":
        extra += ["--content", story_content(run)]
    elif content == "noenergy":
        extra += ["--content", no_energy_content(run)]
    if level == "stars":
        level = write_level(os.path.join(run.work, "stars.tmj"), 4, 2,
                            {(column, 0): "FlyingStar%d" % (column + 1) for column in range(4)})
    elif level == "orchard":
        level = write_level(os.path.join(run.work, "orchard.tmj"), 3, 3,
                            {(column, 1): "AppleTree3" for column in range(3)})
    data = data or os.path.join(run.work, "data-%s-%s-%dx%d" % (name, language, size[0], size[1]))
    path = os.path.join(run.work, "%s-%s.txt" % (name, language))
    with open(path, "w") as f:
        f.write("\n".join(script) + "\n")
    where = ("--level", level) if level else ()
    result = run.game_run("--headless", *where, "--data-dir", data, "--script", path, *extra)
    if result.returncode != 0:
        raise Failure("%s in %s: hearthly exited with %d\n%s" % (name, language, result.returncode, result.stderr))
    return {look: run.dump("%s-%s.json" % (look, language)) for look in looks}


_story = {}


def story_content(run):
    if run.work not in _story:
        _story[run.work] = e2e_story.content_without_hud_block(run)
    return _story[run.work]


def no_energy_content(run):
    """The shipped content with no energy at the start (its own folder: the story's copy is another)."""
    copy = os.path.join(run.work, "content-noenergy")
    if not os.path.isdir(copy):
        shutil.copytree(e2e.CONTENT, copy)
        path = os.path.join(copy, "config", "playerstats.json")
        with open(path) as f:
            data = json.load(f)
        data["_initialEnergy"] = 0
        with open(path, "w") as f:
            json.dump(data, f)
    return copy


# Texts a look must show, so a walk that went astray does not pass by showing less.
SHOWN = dict([("no-energy", "Game Messages/GameMessage_NoEnergy_ButtonText")] +
             [("star-%d" % level, "Items/FlyingStar%d_Text" % level) for level in range(1, 5)])


def walk_language(run, language, size=PHONE):
    own_table = table(language)
    texts = set(own_table.values())
    overflowing = []
    seen = 0
    own = 0
    for walk in walks(size):
        for look, dump in play(run, walk, language, size=size).items():
            ui = dump["ui"]
            expect(ui is not None and ui["language"] == language, "%s: the game plays in %s: %s" %
                   (look, language, ui and ui.get("language")))
            labels = ui["labels"]
            expect(labels, "%s: some text is on screen" % look)
            if look in SHOWN:
                wanted = own_table[SHOWN[look]]
                expect(any(label["text"] == wanted for label in labels), "%s shows %r: %s" %
                       (look, wanted, [label["text"] for label in labels]))
            seen += len(labels)
            own += sum(1 for label in labels if label["text"] in texts)
            overflowing += ["%s: %s %r" % (look, label["name"], label["text"]) for label in labels if not label["fits"]]
    expect(not overflowing, "%d texts overflow their boxes at %d x %d in %s:\n  %s" %
           (len(overflowing), size[0], size[1], language, "\n  ".join(overflowing)))
    # The walk really saw the language's own texts, not a fallback.
    expect(own * 5 > seen, "%s: only %d of %d texts on screen come from its table" % (language, own, seen))


def case_walk_en(run):
    walk_language(run, "en")


def case_walk_de(run):
    walk_language(run, "de")


def case_walk_ru(run):
    walk_language(run, "ru")


def case_sizes_540(run):
    """The reference window, in every language."""
    for language in ("en", "de", "ru"):
        walk_language(run, language, SIZES[0])


def case_sizes_1080_en(run):
    """A full-HD phone, one language a case (each takes a while)."""
    walk_language(run, "en", SIZES[1])


def case_sizes_1080_de(run):
    walk_language(run, "de", SIZES[1])


def case_sizes_1080_ru(run):
    walk_language(run, "ru", SIZES[1])


def case_switch(run):
    """The language window switches every text on screen at once; the choice survives a restart."""
    de, ru = table("de"), table("ru")
    data = os.path.join(run.work, "data")
    lines = ["tap 4 3", "wait 1200", "look before", "press hud.settings", "wait 700", "press menu.language",
             "wait 500", "press language.ru", "wait 500", "look after", "press hud.settings", "wait 700", "look menu"]
    # The run's --language is not saved: the next run without it follows the saved choice only.
    looks = play(run, ("switch", FARM, None, lines), "de", data=data)
    before, after = looks["before"], looks["after"]
    expect(before["ui"]["language"] == "de", "the run starts in German: %s" % before["ui"]["language"])
    shown = [label["text"] for label in before["ui"]["labels"]]
    # The panel of the log pile, open all along.
    expect(de["Items/Log4_Caption"] in shown and de["UI/Wnd_ItemInfo_sell"] in shown,
           "the item panel speaks German: %s" % shown)
    expect(after["ui"]["language"] == "ru", "the window chose Russian: %s" % after["ui"]["language"])
    now = {label["name"]: label["text"] for label in after["ui"]["labels"]}
    texts = list(now.values())
    expect(ru["Items/Log4_Caption"] in texts and ru["Items/Log4_Text"] in texts and ru["UI/Wnd_ItemInfo_sell"] in texts,
           "the open panel is redrawn in Russian at once: %s" % texts)
    expect(not any(text in set(de.values()) - set(ru.values()) for text in texts),
           "no German is left on screen: %s" % texts)
    menu = {label["name"]: label["text"] for label in looks["menu"]["ui"]["labels"]}
    expect(menu.get("menu.language") == "RU", "the settings' language button names the language: %s" % menu)
    expect(all(label["fits"] for label in after["ui"]["labels"]), "and fits: %s" % after["ui"]["labels"])
    # A restart without --language keeps the choice.
    path = os.path.join(run.work, "restart.txt")
    with open(path, "w") as f:
        f.write("wait 1500\ndump restart.json\n")
    result = run.game_run("--headless", "--level", FARM, "--data-dir", data, "--script", path, *size_args(PHONE),
                          "--no-spawners")
    expect(result.returncode == 0, "the restart runs: %s" % result.stderr)
    expect(run.dump("restart.json")["ui"]["language"] == "ru", "the saved choice survives a restart")


def case_badlanguage(run):
    """A language the content has no texts for is refused before a window opens."""
    result = run.game_run("--headless", "--language", "fr", "--data-dir", os.path.join(run.work, "data"),
                          "--script", os.path.join(e2e.SCRIPTS, "merge.txt"))
    expect(result.returncode == 2 and "fr" in result.stderr and "de" in result.stderr,
           "refused, naming the languages there are: %d %s" % (result.returncode, result.stderr))


def case_screenshots(run):
    """The first dialog, the task strip and the bank in German and Russian at 360 x 640."""
    story = next(w for w in walks() if w[0] == "story")
    bank = ("bank", FARM, None, ["press hud.gems", "wait 2000", "look bank"])
    for language in ("de", "ru"):
        for walk in (story, bank):
            play(run, walk, language, shots=True)
        run.keep_pictures(["%s-%s" % (look, language) for look in ("dialog", "task-strip", "bank")], (360, 640))


CASES = e2e.cases(globals())


if __name__ == "__main__":
    sys.exit(e2e.run_main(CASES, "language-"))
