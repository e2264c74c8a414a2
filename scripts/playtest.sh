#!/usr/bin/env bash
# The full play-through: builds the game, lets the autoplayer play the shipped story from a fresh
# start to its end (or a dead end), and writes report.json and chart.png.
#   scripts/playtest.sh [REPORT_DIR] [extra autoplayer options, e.g. --seed 7 --minutes 600]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${HEARTHLY_BUILD:-$root/build/dev}"
report="${1:-$root/build/playtest}"
shift || true
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target hearthly-autoplay
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$build/apps/autoplay/hearthly-autoplay" --report "$report" --data-dir "$data" "$@"
python3 - "$report/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
done = [t["name"] for t in r["tasks"]]
print("played %.1f h in %.1f s (%.2f virtual h per real s), stopped: %s" %
      (r["play_seconds"] / 3600, r["real_seconds"], r["virtual_hours_per_real_second"], r["stopped"]))
print("%d tasks done, last: %s; houses risen: %d; dead ends: %d; longest without progress: %.0f s" %
      (len(done), done[-1] if done else "-", len(r["houses"]), len(r["dead_ends"]),
       r["longest_without_progress"]["seconds"]))
for end in r["dead_ends"]:
    print("dead end at %.0f s, open: %s" % (end["seconds"], [t["name"] for t in end["open_tasks"]]))
PY
