#!/usr/bin/env python3
"""Pacing figures of autoplayer reports: for each report.json given (or each DIR/report.json),
the longest stretch without a task done, the longest stretch with energy at zero and the tasks done
by minute 10, 20 and 30, all within the first 30 minutes of play.

    scripts/pacing.py autoplay-1 autoplay-2 ...
"""
import json
import os
import sys

LIMIT = 30 * 60
# Below this the player can hardly tap a workshop: the tank counts as empty.
EMPTY = 5.0


def figures(path):
    if os.path.isdir(path):
        path = os.path.join(path, "report.json")
    with open(path, encoding="utf-8") as f:
        report = json.load(f)
    end = min(LIMIT, report.get("play_seconds", LIMIT))
    # Dialogs are not tasks: a stretch is measured between tasks done.
    done = sorted(t["seconds"] for t in report.get("tasks", []) if not t["name"].startswith("D"))
    marks = [0.0] + [s for s in done if s <= end] + [end]
    longest = max(b - a for a, b in zip(marks, marks[1:]))
    # Energy empty: the longest run of samples below EMPTY (the samples' spacing bounds it).
    samples = report.get("samples", [])
    zero, start = 0.0, None
    for sample in samples:
        t = sample["seconds"]
        if t > end:
            break
        if sample["energy"] < EMPTY:
            start = t if start is None else start
            zero = max(zero, t - start)
        else:
            start = None
    by = [sum(1 for s in done if s <= m * 60) for m in (10, 20, 30)]
    return longest, zero, by, report.get("dead_ends", [])


def main(paths):
    print(f"{'run':<28} {'longest stretch':>16} {'energy at 0':>12}  tasks by 10/20/30 min")
    for path in paths:
        longest, zero, by, dead = figures(path)
        note = f"  {len(dead)} dead ends" if dead else ""
        print(f"{os.path.basename(os.path.normpath(path)):<28} {longest / 60:>13.1f} min {zero / 60:>8.1f} min"
              f"  {by[0]}/{by[1]}/{by[2]}{note}")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__.strip())
        sys.exit(2)
    main(sys.argv[1:])
