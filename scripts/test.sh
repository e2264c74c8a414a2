#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with CTest, then builds again
# under AddressSanitizer and UndefinedBehaviorSanitizer and runs the unit tests there (the
# end-to-end runs of the game, which take most of the time, only in the first pass).
#   SANITIZE=1        only the sanitizer build, with every test
#   SANITIZE_PASS=0   no sanitizer pass after the first
#   WEB_PASS=0        no browser build and browser tests
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
hearthly_install_packages
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# run_pass BUILD_DIR BUILD_TYPE SANITIZE(ON|OFF) [ctest arguments...]
run_pass() {
  local build="$1" type="$2" sanitize="$3"
  shift 3
  local extra=()
  if [[ "$sanitize" == "ON" ]]; then
    export LSAN_OPTIONS="suppressions=$HEARTHLY_ROOT/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    # The benchmarks measure nothing under the sanitizers.
    extra+=(-DHEARTHLY_BUILD_BENCH=OFF)
  fi
  # Line tables only (-g1): backtraces and sanitizer reports keep their files and lines, and the
  # compile takes about a quarter less than with full debug information.
  cmake -S "$HEARTHLY_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DHEARTHLY_SANITIZE="$sanitize" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1" "${extra[@]}"
  cmake --build "$build" -j "$(hearthly_jobs)"
  ctest --test-dir "$build" --output-on-failure -j "$(hearthly_jobs)" "$@"
}

if [[ "${SANITIZE:-0}" == "1" ]]; then
  run_pass "$HEARTHLY_ROOT/build/sanitize" RelWithDebInfo ON
  exit 0
fi

# The browser build's toolchain root, library sources and test driver are mostly downloads: fetch
# them while the native build compiles. If this fails, the web pass below tries again and says why.
web_prepare_pid=""
if [[ "${WEB_PASS:-1}" != "0" ]]; then
  mkdir -p "$HEARTHLY_ROOT/build"
  "$HEARTHLY_ROOT/scripts/web.sh" --prepare >"$HEARTHLY_ROOT/build/web-prepare.log" 2>&1 &
  web_prepare_pid=$!
fi
run_pass "$HEARTHLY_ROOT/build/test" RelWithDebInfo OFF

# The browser build and its tests in headless Chromium, so that it cannot rot. Its toolchain and
# libraries come from the cache outside the clone when they are there (scripts/web.sh); without
# Debian's archive or npm's registry on a first run it fails loudly.
if [[ "${WEB_PASS:-1}" != "0" ]]; then
  if ! wait "$web_prepare_pid"; then
    echo "web.sh --prepare failed; its log:"
    cat "$HEARTHLY_ROOT/build/web-prepare.log"
  fi
  HEARTHLY_SERVER="${HEARTHLY_SERVER:-$HEARTHLY_ROOT/build/test/apps/hearthly-server/hearthly-server}" \
    "$HEARTHLY_ROOT/scripts/web.sh" --test
fi
if [[ "${SANITIZE_PASS:-1}" != "0" ]]; then
  echo "Sanitizer pass: the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  # Unoptimised: instrumented code compiles in less than half the time it takes optimised, and the
  # unit tests are quick either way.
  run_pass "$HEARTHLY_ROOT/build/sanitize-debug" Debug ON -E '^App\.EndToEnd\.'
fi
