#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with CTest.
# SANITIZE=1 builds and runs under AddressSanitizer and UndefinedBehaviorSanitizer.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
hearthly_install_packages
build="$HEARTHLY_ROOT/build/test"
sanitize=OFF
if [[ "${SANITIZE:-0}" == "1" ]]; then
  build="$HEARTHLY_ROOT/build/sanitize"
  sanitize=ON
  export LSAN_OPTIONS="suppressions=$HEARTHLY_ROOT/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
cmake -S "$HEARTHLY_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEARTHLY_SANITIZE=$sanitize
cmake --build "$build" -j "$(hearthly_jobs)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" --output-on-failure -j "$(hearthly_jobs)"

# The browser build and its tests in headless Chromium, so that it cannot rot. Its toolchain and
# libraries come from the cache outside the clone when they are there (scripts/web.sh); without
# Debian's archive or npm's registry on a first run it fails loudly.
if [[ "$sanitize" == "OFF" ]]; then
  HEARTHLY_SERVER="${HEARTHLY_SERVER:-$build/apps/hearthly-server/hearthly-server}" "$HEARTHLY_ROOT/scripts/web.sh" --test
fi
