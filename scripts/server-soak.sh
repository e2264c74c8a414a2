#!/usr/bin/env bash
# The kill test at length: the real client saving while the real server is stopped, killed with
# -9 and restarted, for ROUNDS rounds (default 2000). Loopback only; ends by itself.
#   scripts/server-soak.sh [ROUNDS]
#   scripts/server-soak.sh --proxy [ROUNDS]   writers through nginx before two server processes on
#                                             PostgreSQL, one of them killed with -9 each round
#                                             (default 200); fails when an acknowledged write is lost.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build="$HEARTHLY_ROOT/build/dev"
if [[ "${1:-}" == "--proxy" ]]; then
  rounds="${2:-200}"
  cmake -S "$HEARTHLY_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" --target hearthly-server -j "$(hearthly_jobs)"
  exec python3 "$HEARTHLY_ROOT/scripts/server-load.py" --backend postgres \
    --server "server=$build/apps/hearthly-server/hearthly-server" --proxy-kill "$rounds"
fi
rounds="${1:-2000}"
cmake -S "$HEARTHLY_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target tests_Server -j "$(hearthly_jobs)"
HEARTHLY_KILL_ROUNDS="$rounds" "$build/tests/tests_Server" --gtest_filter='*ServerKillTest.*'
