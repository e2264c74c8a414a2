#!/usr/bin/env bash
# The windowed game under a virtual display (Xvfb), as a player's desktop without a GPU runs it:
# the time from launch to the first frame in the window, the resident memory, and the CPU time per
# frame of the whole process (every thread). Usage: scripts/window-frames.sh [GAME] [VAR=VALUE...]
# (GAME defaults to build/test/apps/hearthly; VAR=VALUE go to its environment, such as
# SDL_RENDER_DRIVER=software). Needs xvfb and a C compiler.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
game="${1:-$HEARTHLY_ROOT/build/test/apps/hearthly}"
shift || true
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 -shared -fPIC "$HEARTHLY_ROOT/scripts/window_probe.c" -o "$work/probe.so" $(sdl2-config --cflags) -ldl
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1280x2000x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
env DISPLAY="$display" SDL_AUDIODRIVER=dummy LD_PRELOAD="$work/probe.so" "$@" \
  timeout 12 "$game" --data-dir "$work/data" 2>&1 | grep PROBE || true
