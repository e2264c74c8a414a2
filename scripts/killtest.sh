#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments through repeated save cycles and checks after every
# restart that the state is one the game passed through (never a mix of two save points), that no
# temporary file is left and that the store was never moved aside.
#   scripts/killtest.sh [ROUNDS] [SEED]      (default 2000 rounds, a seed from the clock)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
rounds="${1:-2000}"
seed="${2:-$(date +%s)}"
build="$HEARTHLY_ROOT/build/killtest"
cmake -S "$HEARTHLY_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(hearthly_jobs)" --target hearthly
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
exec python3 "$HEARTHLY_ROOT/tests/App/e2e_save.py" --game "$build/apps/hearthly" --work "$build/killtest" \
  --rounds "$rounds" --seed "$seed" kill
