#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and starts it.
# Arguments are passed on to the game (for example --data-dir DIR).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
hearthly_install_packages
cmake -S "$HEARTHLY_ROOT" -B "$HEARTHLY_ROOT/build/release" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DHEARTHLY_BUILD_TESTS=OFF -DHEARTHLY_BUILD_BENCH=OFF
cmake --build "$HEARTHLY_ROOT/build/release" --target hearthly -j "$(hearthly_jobs)"
exec "$HEARTHLY_ROOT/build/release/apps/hearthly" --content "$HEARTHLY_ROOT/content" "$@"
