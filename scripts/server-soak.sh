#!/usr/bin/env bash
# The kill test at length: the real client saving while the real server is stopped, killed with
# -9 and restarted, for ROUNDS rounds (default 2000). Loopback only; ends by itself.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
rounds="${1:-2000}"
build="$HEARTHLY_ROOT/build/dev"
cmake -S "$HEARTHLY_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target tests_Server -j "$(hearthly_jobs)"
HEARTHLY_KILL_ROUNDS="$rounds" "$build/tests/tests_Server" --gtest_filter='ServerKillTest.*'
