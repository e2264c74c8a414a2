#!/usr/bin/env python3
"""The autoplayer's short run: the first ten minutes of the shipped game, played by
hearthly-autoplay from a fresh start, must go through the tutorial without a dead end; the game
itself hands hearthly --autoplay over to it.

    e2e_autoplay.py --game PATH --work DIR CASE
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import e2e  # noqa: E402
from e2e import expect  # noqa: E402

FARM_GRAPH = os.path.join(e2e.CONTENT, "tasks", "Farm.json")


def tutorial_tasks():
    with open(FARM_GRAPH) as f:
        graph = json.load(f)
    return [n["Name"] for n in graph["Nodes"] if n["Record"].get("IsTutorial")]


def case_tenminutes(run):
    report_dir = os.path.join(run.work, "report")
    result = run.game_run("--autoplay", "--minutes", "10", "--seed", "1", "--report", report_dir,
                          "--data-dir", os.path.join(run.work, "data"))
    expect(result.returncode == 0, "hearthly --autoplay exited with %d\nstdout:\n%s\nstderr:\n%s" %
           (result.returncode, result.stdout[-3000:], result.stderr))
    with open(os.path.join(report_dir, "report.json")) as f:
        report = json.load(f)
    expect(report["dead_ends"] == [], "no dead end in the first ten minutes: %s" % report["dead_ends"][:1])
    expect(abs(report["play_seconds"] - 600) < 30, "ten minutes of play: %s" % report["play_seconds"])
    done = {t["name"] for t in report["tasks"]}
    first = tutorial_tasks()
    expect(first and all(name in done for name in first[:3]),
           "the first tutorial tasks %s are done: %s" % (first[:3], sorted(done)))
    expect(all(name in report["tutorial_steps_done"] for name in first[:3]),
           "the tutorial went through its steps: %s" % report["tutorial_steps_done"])
    levels = [s["level"] for s in report["samples"]]
    expect(len(levels) >= 10 and levels == sorted(levels), "a sample a minute, the level never falls: %s" % levels)
    expect("seconds" in report["longest_without_progress"], "the longest stretch is reported")
    width, height = e2e.png_size(os.path.join(report_dir, "chart.png"))
    expect(width > 0 and height > 0, "the chart is a picture")


def case_badminutes(run):
    result = run.game_run("--autoplay", "--minutes", "0")
    expect(result.returncode == 2 and "--minutes" in result.stderr, "a bad --minutes is refused: %s" % result.stderr)


def case_handover(run):
    # --game is the game's own program here: it must start the autoplayer with the same command line.
    report_dir = os.path.join(run.work, "handover-report")
    result = run.game_run("--autoplay", "--minutes", "1", "--report", report_dir,
                          "--data-dir", os.path.join(run.work, "handover-data"))
    expect(result.returncode == 0, "hearthly --autoplay exited with %d\nstdout:\n%s\nstderr:\n%s" %
           (result.returncode, result.stdout[-3000:], result.stderr))
    with open(os.path.join(report_dir, "report.json")) as f:
        report = json.load(f)
    expect(abs(report["play_seconds"] - 60) < 30, "a minute of play: %s" % report["play_seconds"])


CASES = e2e.cases(globals())


if __name__ == "__main__":
    sys.exit(e2e.run_main(CASES))
